// MainWindowForm: the client area's controls with their form names, texts and geometry, the
// toolbar 工具条1, and the layout after a change of the client area's size.
#include "ui/main_window/main_window_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "core/numbers.h"
#include "ui/main_window/approach_overlay.h"
#include "ui/main_window/jog_buttons.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_raw_line_edit.h"
#include "ui/main_window/readout_panel.h"
#include "ui/main_window/toolbar_icons.h"
#include "ui/view/canvas_widget.h"
#include "ui/view/toolpath_view.h"
#include "ui/view/z_indicator.h"
#include "ui/windows/form_controls.h"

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

constexpr int kToolbarButtonWidth = 36;
constexpr int kCaptionPixelSize = 11;

// A toolbar button of 36 x 28 pixels: the picture at the top, the caption under it. The
// style's own picture-over-text layout needs about 36 pixels of height; this one paints the
// button's frame through the style and places picture and caption itself.
class ToolbarButton final : public QToolButton {
public:
    ToolbarButton(QAction* action, QWidget* parent) : QToolButton(parent) {
        setDefaultAction(action);
        setFixedSize(kToolbarButtonWidth, kToolbarHeight);
        setAutoRaise(true);
        QFont captionFont = font();
        captionFont.setPixelSize(kCaptionPixelSize);
        setFont(captionFont);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        const int side = kToolbarPictureSize;
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        painter.drawPixmap((width() - side) / 2, 1, icon().pixmap(side, side, mode));
        // The caption's line sits on the button's bottom edge; when the font's line is
        // taller than the room under the picture it reaches up into the picture's margin
        // rather than losing its descenders ("Open", "Setup") at the bottom.
        const int room = height() - side - 1;
        const int line = fontMetrics().height();
        const int top = side + 1 - std::max(0, line - room);
        painter.drawText(QRect(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignBottom,
                         text());
    }
};

void setLeft(QWidget* w, double x) { w->move(truncateToInt32(x), w->y()); }
void setTop(QWidget* w, double y) { w->move(w->x(), truncateToInt32(y)); }
// Sizes below 0 (a client area under 160 + 70 pixels) are stored as 0.
int size(double value) { return std::max(0, truncateToInt32(value)); }
void setWidth(QWidget* w, double width) { w->resize(size(width), w->height()); }
void setHeight(QWidget* w, double height) { w->resize(w->width(), size(height)); }

// Maximum, then the position at half of it; the minimum stays 1. A maximum below 1 (a
// canvas of width 0) pulls the minimum down with it, so the minimum is set back first.
// Setting them from here is not an operator's action, so no pan follows.
void setRangeAndCentre(QScrollBar* bar, int maximum) {
    bar->setMinimum(1);
    bar->setMaximum(maximum);
    bar->setValue(truncateToInt32(bar->maximum() / 2.0));
}

}  // namespace

MainWindowForm::MainWindowForm(QWidget* clientArea, const MachineState& machine)
    : client(clientArea) {
    buildToolbar();
    supportButton = formButton(client, "按钮9", MainWindow::tr("支持作者"), {208, 8, 88, 24});
    buildToolPathGroup(machine);
    buildReadoutGroup();
    buildControlGroup();
    buildProgramGroup();
    statusBar =
        place(new QStatusBar(client), "状态条1",
              {0, kClientFormHeight - kStatusBarHeight, kClientFormWidth, kStatusBarHeight});
    statusBar->setSizeGripEnabled(false);
    // 按钮9 sits on the toolbar's strip, right of its buttons.
    supportButton->raise();
}

MainWindowForm::~MainWindowForm() = default;

void MainWindowForm::buildToolPathGroup(const MachineState& machine) {
    viewGroup = formGroup(client, "分组框1", {0, 32, 616, 408});
    view = std::make_unique<ToolpathView>(machine);
    canvas = new CanvasWidget(*view, viewGroup);  // 画板1 at (48, 8), 544 x 368
    approach = new ApproachOverlay(*view, canvas);
    horizontalBar = scrollBar(viewGroup, Qt::Horizontal, "横向滚动条1", {48, 378, 544, 20});
    verticalBar = scrollBar(viewGroup, Qt::Vertical, "纵向滚动条1", {594, 8, 20, 368});
    zIndicator = std::make_unique<ZIndicator>(viewGroup);  // 滑块条1 and 动画框1
}

void MainWindowForm::buildReadoutGroup() {
    readoutGroup = formGroup(client, "分组框2", {632, 32, 160, 152});
    QWidget* g = readoutGroup;
    formLabel(g, "标签1", MainWindow::tr("X轴"), {16, 19, 24, 16});
    formLabel(g, "标签2", MainWindow::tr("Y轴"), {16, 51, 24, 16});
    formLabel(g, "标签3", MainWindow::tr("Z轴"), {16, 82, 24, 16});
    QLabel* x = formLabel(g, "标签11", "", {40, 16, 112, 24});
    QLabel* y = formLabel(g, "标签12", "", {40, 48, 112, 24});
    QLabel* z = formLabel(g, "标签13", "", {40, 80, 112, 24});
    for (QLabel* readout : {x, y, z}) styleReadout(readout);
    formLabel(g, "标签15", MainWindow::tr("单位：mm"), {20, 117, 48, 20});
    zeroButton = formButton(g, "按钮11", MainWindow::tr("全部清零"), {80, 115, 72, 24});
    zeroButton->setToolTip(
        MainWindow::tr("只把三个读数显示改为 0.0000，机床位置和程序坐标不变：\n"
                       "之后“回原点”不移动，下一次点动又显示原来的计数"));
    readouts = std::make_unique<ReadoutPanel>(x, y, z);
}

void MainWindowForm::buildControlGroup() {
    controlGroup = formGroup(client, "分组框3", {632, 200, 160, 328});
    QWidget* g = controlGroup;
    for (std::size_t i = 0; i < kJogButtons.size(); ++i) {
        const JogButton& b = kJogButtons[i];
        jogButtons[i] = formButton(g, b.formName, QString::fromUtf8(b.text), b.geometry);
    }
    formLabel(g, "标签9", MainWindow::tr("单步距离："), {8, 168, 56, 24});
    jogDistanceBox = place(new QComboBox(g), "组合框1", {64, 168, 56, 20});
    for (std::string_view item : kJogDistanceItems) {
        jogDistanceBox->addItem(QString::fromUtf8(item.data(), qsizetype(item.size())));
    }
    jogDistanceBox->setCurrentIndex(-1);  // empty until start-up sets "0.01"
    formLabel(g, "标签10", "mm", {128, 168, 24, 16});
    keyboardSwitch =
        place(new QCheckBox(MainWindow::tr("键盘控制"), g), "选择框1", {40, 208, 80, 24});
    keyboardSwitch->setToolTip(MainWindow::tr("勾选后用键盘点动：←/→ X轴，↑/↓ Y轴，PgUp/PgDn Z轴"));
    startButton = formButton(g, "按钮7", MainWindow::tr("开始"), {8, 248, 48, 24});
    stopButton = formButton(g, "按钮8", MainWindow::tr("停止"), {104, 248, 48, 24});
    originButton = formButton(g, "按钮10", MainWindow::tr("回原点"), {56, 288, 48, 24});
    // Holds the running program at its next step; 继续 returns to that point and goes on.
    pauseButton = formButton(g, "暂停", MainWindow::tr("暂停"), {56, 248, 48, 24});
    pauseButton->setToolTip(
        MainWindow::tr("暂停当前程序（Pause键）：可以点动；继续时先抬Z回到暂停点"));
    pauseButton->setEnabled(false);
    // Ends any motion at its next step; Escape does the same while the window is active.
    emergencyButton = formButton(g, "急停", MainWindow::tr("急停"), {104, 288, 48, 24});
    emergencyButton->setToolTip(MainWindow::tr("立即停止当前运动（Esc）"));
}

void MainWindowForm::buildProgramGroup() {
    programGroup = formGroup(client, "分组框4", {0, 440, 616, 88});
    QWidget* g = programGroup;
    formLabel(g, "标签5", MainWindow::tr("当前行："), {12, 17, 48, 24});
    entryBox = place(new RawLineEdit(g), "编辑框2", {64, 18, 248, 24});
    zoomLabel = formLabel(g, "标签7", MainWindow::tr("显示比例:"), {320, 16, 88, 24});
    zoomSlider = place(new QSlider(Qt::Horizontal, g), "滑块条2", {408, 18, 200, 22});
    zoomSlider->setRange(kZoomMinimum, kZoomMaximum);
    zoomSlider->setValue(10);
    formLabel(g, "标签6", MainWindow::tr("行数："), {16, 48, 40, 24});
    lineNumberBox = place(new RawLineEdit(g), "编辑框1", {64, 52, 72, 20});
    formLabel(g, "标签8", MainWindow::tr("G代码比例:"), {200, 51, 64, 24});
    scaleBox = place(new QLineEdit(g), "编辑框8", {264, 52, 48, 20});
    formLabel(g, "标签4", MainWindow::tr("文件："), {352, 48, 32, 24});
    fileNameBox = place(new RawLineEdit(g), "编辑框7", {392, 50, 216, 24});
}

// Buttons in ToolbarButtonId order: 打开, 保存, separator, 放大, 缩小, separator, 设置.
// Only 打开 and 设置 have tooltips, and 保存, greyed, says why it does nothing.
void MainWindowForm::buildToolbar() {
    toolbar = new QToolBar(client);
    toolbar->setObjectName(QStringLiteral("工具条1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(kToolbarPictureSize, kToolbarPictureSize));
    // Picture over caption, so that the five buttons fit left of 按钮9 (x 208) within the
    // strip's 28 pixels.
    // No frame or item margins: the style's would take 4 of the strip's 28 pixels.
    toolbar->setStyleSheet(
        QStringLiteral("QToolBar { border: none; padding: 0px 2px; spacing: 0px; }"));
    toolbar->setGeometry(0, 0, kClientFormWidth, kToolbarHeight);

    struct Button {
        const char* caption;  // nullptr: separator
        ToolbarPicture picture;
        const char* tooltip;  // nullptr: none
    };
    const std::array<Button, kToolbarButtonCount> buttons = {{
        {QT_TRANSLATE_NOOP("vorlath::MainWindow", "打开"), ToolbarPicture::Open,
         QT_TRANSLATE_NOOP("vorlath::MainWindow", "打开G代码文件")},
        {QT_TRANSLATE_NOOP("vorlath::MainWindow", "保存"), ToolbarPicture::Save, nullptr},
        {nullptr, ToolbarPicture::Open, nullptr},
        {QT_TRANSLATE_NOOP("vorlath::MainWindow", "放大"), ToolbarPicture::ZoomIn, nullptr},
        {QT_TRANSLATE_NOOP("vorlath::MainWindow", "缩小"), ToolbarPicture::ZoomOut, nullptr},
        {nullptr, ToolbarPicture::Open, nullptr},
        {QT_TRANSLATE_NOOP("vorlath::MainWindow", "设置"), ToolbarPicture::Settings,
         QT_TRANSLATE_NOOP("vorlath::MainWindow", "端口设置")},
    }};
    for (int i = 0; i < int(buttons.size()); ++i) {
        const Button& b = buttons[i];
        if (b.caption == nullptr) {
            toolbar->addSeparator();
            continue;
        }
        auto* action = new QAction(toolbarIcon(b.picture), MainWindow::tr(b.caption), toolbar);
        action->setObjectName(QStringLiteral("工具条1_%1").arg(i));
        auto* widget = new ToolbarButton(action, toolbar);
        widget->setObjectName(QStringLiteral("工具条1_按钮%1").arg(i));
        toolbar->addWidget(widget);
        if (static_cast<ToolbarButtonId>(i) == ToolbarButtonId::Save) {
            // The program only reads G-code files: there is nothing to save. Greyed, and
            // its tip says so (a disabled button still shows its tip).
            action->setEnabled(false);
            action->setToolTip(
                MainWindow::tr("没有可保存的内容：G代码文件只读不改；设置在“设置”窗口中保存"));
        } else if (b.tooltip != nullptr) {
            action->setToolTip(MainWindow::tr(b.tooltip));
        } else {
            // Without a tooltip of its own an action shows its caption; the window's event
            // filter swallows the tooltip of buttons marked so.
            widget->setProperty(kNoToolTipProperty, true);
        }
        toolbarActions[std::size_t(i)] = action;
    }
}

// W x H is the client area (below the menu bar). A client area too small for the left
// group leaves it and the canvas at size 0 rather than negative.
void MainWindowForm::layout() {
    const double w = client->width();
    const double h = client->height();
    // The docked strips follow the client area's edges.
    toolbar->setGeometry(0, 0, client->width(), kToolbarHeight);
    statusBar->setGeometry(0, client->height() - kStatusBarHeight, client->width(),
                           kStatusBarHeight);

    // The right-hand column, then the view group and the program group below it, then the
    // canvas inside the view group and the scroll bars and the Z slider around the canvas.
    setLeft(readoutGroup, w - 160);
    setLeft(controlGroup, w - 160);
    setWidth(viewGroup, w - 160);
    setHeight(viewGroup, h - 160);
    setTop(programGroup, viewGroup->height() + 45.0);
    setWidth(programGroup, viewGroup->width());
    setWidth(canvas, viewGroup->width() - 70.0);
    setHeight(canvas, viewGroup->height() - 30.0);
    setTop(horizontalBar, canvas->height() + 10.0);
    setLeft(verticalBar, viewGroup->width() - 20.0);
    setWidth(horizontalBar, canvas->width());
    setRangeAndCentre(horizontalBar, canvas->width());
    setHeight(verticalBar, canvas->height());
    setRangeAndCentre(verticalBar, canvas->height());
    setHeight(zIndicator->slider(), canvas->height());
    view->recentre();
    zIndicator->fitToHeight(canvas->height());
}

}  // namespace vorlath
