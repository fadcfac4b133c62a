// MainWindow construction: every control of the client area with its form name, text and
// form geometry (positions inside a group box are relative to the group box).
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>

#include "core/manual_motion.h"
#include "ui/approach_overlay.h"
#include "ui/canvas_widget.h"
#include "ui/form_controls.h"
#include "ui/jog_buttons.h"
#include "ui/main_window.h"
#include "ui/main_window_raw_line_edit.h"
#include "ui/main_window_texts.h"
#include "ui/readout_panel.h"
#include "ui/toolpath_view.h"
#include "ui/z_indicator.h"

namespace vorlath {
namespace {

QScrollBar* scrollBar(QWidget* parent, Qt::Orientation orientation, const char* formName,
                      QRect geometry) {
    QScrollBar* bar = place(new QScrollBar(orientation, parent), formName, geometry);
    bar->setRange(1, 200);
    bar->setValue(100);
    return bar;
}

// The readouts show millimetres with four decimals; a larger fixed-pitch face keeps the
// digits from jumping while they change.
void styleReadout(QLabel* readout) {
    QFont font = readout->font();
    font.setPixelSize(18);
    font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    readout->setFont(font);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readout->setFrameShape(QFrame::Panel);
    readout->setFrameShadow(QFrame::Sunken);
    readout->setAutoFillBackground(true);
    QPalette palette = readout->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(0, 230, 0));
    readout->setPalette(palette);
    // A fixed size tells Qt the text cannot change the label's geometry: without it every
    // new text posts a layout request to the group, a pause in the step loop each frame.
    readout->setFixedSize(readout->size());
}

}  // namespace

void MainWindow::buildClientArea() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client_);

    buildToolbar();
    supportButton_ = formButton(client_, "按钮9", tr("支持作者"), {208, 8, 88, 24});
    buildToolPathGroup();
    buildReadoutGroup();
    buildControlGroup();
    buildProgramGroup();

    statusBar_ =
        place(new QStatusBar(client_), "状态条1",
              {0, kClientFormHeight - kStatusBarHeight, kClientFormWidth, kStatusBarHeight});
    statusBar_->setSizeGripEnabled(false);
    portStatus_ = new QLabel(statusBar_);
    portStatus_->setObjectName(QStringLiteral("portStatus"));
    statusBar_->addWidget(portStatus_, 1);
    notice_ = new QLabel(statusBar_);
    notice_->setObjectName(QStringLiteral("notice"));
    // Set apart from the port text, in the colour of a refusal.
    notice_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding-left: 12px; }"));
    statusBar_->addWidget(notice_, 2);

    // 按钮9 sits on the toolbar's strip, right of its buttons.
    supportButton_->raise();
}

void MainWindow::buildToolPathGroup() {
    viewGroup_ = formGroup(client_, "分组框1", {0, 32, 616, 408});
    view_ = std::make_unique<ToolpathView>(session_.machine().state);
    canvas_ = new CanvasWidget(*view_, viewGroup_);  // 画板1 at (48, 8), 544 x 368
    approach_ = new ApproachOverlay(*view_, canvas_);
    horizontalBar_ = scrollBar(viewGroup_, Qt::Horizontal, "横向滚动条1", {48, 378, 544, 20});
    verticalBar_ = scrollBar(viewGroup_, Qt::Vertical, "纵向滚动条1", {594, 8, 20, 368});
    zIndicator_ = std::make_unique<ZIndicator>(viewGroup_);  // 滑块条1 and 动画框1
}

void MainWindow::buildReadoutGroup() {
    readoutGroup_ = formGroup(client_, "分组框2", {632, 32, 160, 152});
    QWidget* g = readoutGroup_;
    formLabel(g, "标签1", tr("X轴"), {16, 19, 24, 16});
    formLabel(g, "标签2", tr("Y轴"), {16, 51, 24, 16});
    formLabel(g, "标签3", tr("Z轴"), {16, 82, 24, 16});
    QLabel* x = formLabel(g, "标签11", "", {40, 16, 112, 24});
    QLabel* y = formLabel(g, "标签12", "", {40, 48, 112, 24});
    QLabel* z = formLabel(g, "标签13", "", {40, 80, 112, 24});
    for (QLabel* readout : {x, y, z}) styleReadout(readout);
    formLabel(g, "标签15", tr("单位：mm"), {20, 117, 48, 20});
    zeroButton_ = formButton(g, "按钮11", tr("全部清零"), {80, 115, 72, 24});
    zeroButton_->setToolTip(
        tr("只把三个读数显示改为 0.0000，机床位置和程序坐标不变：\n"
           "之后“回原点”不移动，下一次点动又显示原来的计数"));
    readouts_ = std::make_unique<ReadoutPanel>(x, y, z);
}

void MainWindow::buildControlGroup() {
    controlGroup_ = formGroup(client_, "分组框3", {632, 200, 160, 328});
    QWidget* g = controlGroup_;
    for (std::size_t i = 0; i < kJogButtons.size(); ++i) {
        const JogButton& b = kJogButtons[i];
        jogButtons_[i] = formButton(g, b.formName, QString::fromUtf8(b.text), b.geometry);
    }
    formLabel(g, "标签9", tr("单步距离："), {8, 168, 56, 24});
    jogDistanceBox_ = place(new QComboBox(g), "组合框1", {64, 168, 56, 20});
    for (std::string_view item : kJogDistanceItems) {
        jogDistanceBox_->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
    }
    jogDistanceBox_->setCurrentIndex(-1);  // empty until start-up sets "0.01"
    formLabel(g, "标签10", "mm", {128, 168, 24, 16});
    keyboardSwitch_ = place(new QCheckBox(tr("键盘控制"), g), "选择框1", {40, 208, 80, 24});
    keyboardSwitch_->setToolTip(tr("勾选后用键盘点动：←/→ X轴，↑/↓ Y轴，PgUp/PgDn Z轴"));
    startButton_ = formButton(g, "按钮7", tr("开始"), {8, 248, 48, 24});
    stopButton_ = formButton(g, "按钮8", tr("停止"), {104, 248, 48, 24});
    originButton_ = formButton(g, "按钮10", tr("回原点"), {56, 288, 48, 24});
    // Holds the running program at its next step; 继续 returns to that point and goes on.
    pauseButton_ = formButton(g, "暂停", tr("暂停"), {56, 248, 48, 24});
    pauseButton_->setToolTip(tr("暂停当前程序（Pause键）：可以点动；继续时先抬Z回到暂停点"));
    pauseButton_->setEnabled(false);
    // Ends any motion at its next step; Escape does the same while the window is active.
    emergencyButton_ = formButton(g, "急停", tr("急停"), {104, 288, 48, 24});
    emergencyButton_->setToolTip(tr("立即停止当前运动（Esc）"));
    keyboardTimer_.setObjectName(QStringLiteral("时钟1"));
}

void MainWindow::buildProgramGroup() {
    programGroup_ = formGroup(client_, "分组框4", {0, 440, 616, 88});
    QWidget* g = programGroup_;
    formLabel(g, "标签5", tr("当前行："), {12, 17, 48, 24});
    entryBox_ = place(new RawLineEdit(g), "编辑框2", {64, 18, 248, 24});
    zoomLabel_ = formLabel(g, "标签7", tr("显示比例:"), {320, 16, 88, 24});
    zoomSlider_ = place(new QSlider(Qt::Horizontal, g), "滑块条2", {408, 18, 200, 22});
    zoomSlider_->setRange(kZoomMinimum, kZoomMaximum);
    zoomSlider_->setValue(10);
    formLabel(g, "标签6", tr("行数："), {16, 48, 40, 24});
    lineNumberBox_ = place(new RawLineEdit(g), "编辑框1", {64, 52, 72, 20});
    formLabel(g, "标签8", tr("G代码比例:"), {200, 51, 64, 24});
    scaleBox_ = place(new QLineEdit(g), "编辑框8", {264, 52, 48, 20});
    formLabel(g, "标签4", tr("文件："), {352, 48, 32, 24});
    fileNameBox_ = place(new RawLineEdit(g), "编辑框7", {392, 50, 216, 24});
}

}  // namespace vorlath
