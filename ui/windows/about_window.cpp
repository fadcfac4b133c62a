// The about window.
#include "ui/windows/about_window.h"

#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPushButton>

#include "ui/windows/dialog_fonts.h"
#include "ui/windows/dialog_resources.h"
#include "ui/windows/form_controls.h"
#include "ui/windows/single_dialog.h"
#include "ui/windows/support_window.h"

namespace vorlath {

namespace {

// Set by the constructor and cleared by the destructor. openInstance returns it, which lets
// execSingleInstance raise the open window instead of making a second one.
AboutWindow* g_openAbout = nullptr;  // the one open about window; the UI runs on one thread

// The 150 x 131 animation keeps its proportions inside the 136 x 120 box.
constexpr QRect kMachineBox{280, 80, 136, 120};
// The 150 x 131 animation is scaled by 136/150 to fill the box's width: 131 × 136 / 150 = 118.77,
// rounded to 119 rows, one less than the box's 120.
constexpr QSize kMachineShown{136, 119};

// The window's labels read from their top-left corner.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    // formLabel only names and places the label, and leaves alignment to the caller.
    QLabel* label = formLabel(parent, name, text, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

QStringList aboutDescriptionLines() {
    // The empty QString turns into a blank line when the constructor joins the lines with '\n'.
    return {
        AboutWindow::tr("  1.通过并口控制CNC三轴雕刻机"),
        AboutWindow::tr("  2.三轴联动"),
        AboutWindow::tr("  3.手动控制"),
        AboutWindow::tr("  4.读取标准G-Code代码，目前可"),
        AboutWindow::tr("   以识别：G0，G1指令；X，Y，Z"),
        AboutWindow::tr("   参数，单位为mm。"),
        QString(),
        AboutWindow::tr("  手册：源代码目录中的README.md"),
        AboutWindow::tr("  帮助：菜单 帮助 → 帮助"),
        AboutWindow::tr("  报告问题：见帮助页“报告问题”"),
    };
}

AboutWindow::AboutWindow(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setUpFixedDialog(this, kAboutClientSize);
    // The window is registered before anything else is built, so openInstance names it for as long
    // as it exists, including while it runs modally.
    g_openAbout = this;
    setWindowTitle(tr("关于Vorlath"));

    title_ = addLabel(this, "标题标签", QStringLiteral("Vorlath"), {83, 14, 293, 26});
    title_->setFont(dialogFont(14, true));
    version_ = addLabel(this, "版本标签", tr("版本"), {83, 48, 293, 26});
    addLabel(this, "描述标签", aboutDescriptionLines().join(QLatin1Char('\n')), {83, 80, 197, 136});

    auto* pictureBox = addLabel(this, "图片框2", QString(), kMachineBox);
    pictureBox->setAlignment(Qt::AlignCenter);
    // setUpFixedDialog has already registered the dialog resources, so the animation's resource
    // path resolves here. The movie is a child of the dialog and is deleted with it.
    machine_ = new QMovie(QString::fromLatin1(kMachineAnimation), QByteArray(), this);
    machine_->setScaledSize(kMachineShown);
    pictureBox->setMovie(machine_);
    machine_->start();

    QFrame* separator = place(new QFrame(this), "分隔条1", {16, 227, 426, 2});
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    QLabel* notice = addLabel(this, "标签4",
                              tr("本软件按现状提供，不附带任何明示或默示的担保。"
                                 "运行前请核对机床接线与端口设置；因使用本软件"
                                 "造成的损失，作者不承担责任。"),
                              {17, 237, 300, 56});
    notice->setWordWrap(true);

    QPushButton* ok = formButton(this, "确定按钮", tr("确定"), {335, 236, 96, 26});
    // Enter goes to 确定. The support button is not auto-default, so it does not take Enter even
    // when it has focus.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutWindow::closeAboutWindow);
    QPushButton* support = formButton(this, "确定按钮1", tr("支持作者"), {336, 280, 96, 26});
    support->setAutoDefault(false);
    connect(support, &QPushButton::clicked, this, &AboutWindow::openSupport);

    // This must run after title_ and version_ exist, because it writes both of them.
    onAboutCreated();
}

AboutWindow::~AboutWindow() {
    // The pointer is cleared only if it still names this window.
    if (g_openAbout == this) g_openAbout = nullptr;
}

AboutWindow* AboutWindow::openInstance() { return g_openAbout; }

void AboutWindow::onAboutCreated() {
    if (mainWindow_) {
        // A caption with a program's path is wider than the heading: the path is shortened
        // in its middle, the whole caption is the tip.
        const QString caption = mainWindow_->windowTitle();
        // The caption is cut to the label's 293-pixel width. If mainWindow_ is null, or its window
        // has been destroyed (QPointer), the title stays "Vorlath".
        title_->setText(
            title_->fontMetrics().elidedText(caption, Qt::ElideMiddle, title_->width()));
        title_->setToolTip(caption);
    }
    version_->setText(tr("版本：1.0.0"));
}

// accept() ends exec() in execSingleInstance, which then deletes this window.
void AboutWindow::closeAboutWindow() { accept(); }

void AboutWindow::openSupport() {
    // closeAboutWindow is passed so that switchToWindow can close this window when a support
    // window already lies beneath it.
    switchToWindow<SupportWindow>(this, &AboutWindow::closeAboutWindow, mainWindow_);
}

void openAboutWindow(QWidget* mainWindow) { execSingleInstance<AboutWindow>(mainWindow); }

}  // namespace vorlath
