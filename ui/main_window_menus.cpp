// MainWindow construction: the menu bar and the toolbar 工具条1 with their actions.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "ui/import_dialog.h"
#include "ui/language.h"
#include "ui/language_menu.h"
#include "ui/main_window.h"
#include "ui/main_window_raw_line_edit.h"
#include "ui/toolbar_icons.h"

namespace vorlath {
namespace {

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

QAction* item(QMenu* menu, const char* text) { return menu->addAction(MainWindow::tr(text)); }

}  // namespace

// The View menu's "选项(&O)" is present, greyed, with a tip that says why. "放大" and "缩小" do
// what the toolbar buttons of the same names do. No keyboard shortcuts, only the mnemonics.
void MainWindow::buildMenuBar() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(tr("文件(&F)"));
    connect(item(file, QT_TR_NOOP("打开(&O)")), &QAction::triggered, this,
            [this] { openProgram(OpenSource::Menu); });
    // The converted program opens through the usual path, its file dialog answered with the
    // written file, so the run state, canvas and caption change as for any opened program.
    connect(item(file, QT_TR_NOOP("导入G代码…")), &QAction::triggered, this, [this] {
        runImportDialog(
            this,
            [this](const std::string& path) {
                auto chooser = std::exchange(chooseFile_, [path] { return std::optional(path); });
                openProgram(OpenSource::Menu);
                chooseFile_ = std::move(chooser);
            },
            session_.settingsInForce().pauses.programPauses);
    });
    connect(item(file, QT_TR_NOOP("从此行开始…")), &QAction::triggered, this, [this] {
        bool ok = false;
        const int line =
            QInputDialog::getInt(this, tr("从此行开始"), tr("从第几行开始："),
                                 std::max(1, lineNumberBox_->text().toInt()), 1, INT32_MAX, 1, &ok);
        if (ok) runFromLine(line);
    });
    connect(item(file, QT_TR_NOOP("关闭(&C)")), &QAction::triggered, this,
            &MainWindow::closeProgram);
    connect(item(file, QT_TR_NOOP("退出(&X)")), &QAction::triggered, this,
            &MainWindow::exitProgram);

    QMenu* view = bar->addMenu(tr("视图(&V)"));
    connect(item(view, QT_TR_NOOP("放大")), &QAction::triggered, this,
            [this] { onToolbarButton(ToolbarButtonId::ZoomIn); });
    connect(item(view, QT_TR_NOOP("缩小")), &QAction::triggered, this,
            [this] { onToolbarButton(ToolbarButtonId::ZoomOut); });
    connect(item(view, QT_TR_NOOP("刷新(&R)")), &QAction::triggered, this,
            &MainWindow::refreshView);
    // Nothing of the view is configurable: the item stays in its place, greyed, and says so.
    QAction* viewOptions = item(view, QT_TR_NOOP("选项(&O)"));
    viewOptions->setEnabled(false);
    viewOptions->setToolTip(tr("视图没有可设置的选项（缩放：工具条、滑块或滚轮）"));
    view->setToolTipsVisible(true);

    QMenu* settings = bar->addMenu(tr("设置(&S)"));
    connect(item(settings, QT_TR_NOOP("选项(&O)")), &QAction::triggered, this,
            &MainWindow::openSettings);
    connect(item(settings, QT_TR_NOOP("端口测试…")), &QAction::triggered, this,
            [this] { openPortTest(this); });

    QMenu* machine = bar->addMenu(tr("机床(&M)"));
    machineMenu_ = machine;

    QMenu* help = bar->addMenu(tr("帮助(&H)"));
    connect(item(help, QT_TR_NOOP("帮助(&H)")), &QAction::triggered, this, &MainWindow::openHelp);
    connect(item(help, QT_TR_NOOP("界面语言 / Language…")), &QAction::triggered, this,
            [this] { askInterfaceLanguage(this, languageConfigPath()); });
    help->addSeparator();
    connect(item(help, QT_TR_NOOP("关于(&A)")), &QAction::triggered, this, &MainWindow::openAbout);
}

// Buttons in ToolbarButtonId order: 打开, 保存, separator, 放大, 缩小, separator, 设置.
// Each clicked button reports its id to onToolbarButton. Only 打开 and 设置 have tooltips,
// and 保存, greyed, says why it does nothing.
void MainWindow::buildToolbar() {
    toolbar_ = new QToolBar(client_);
    toolbar_->setObjectName(QStringLiteral("工具条1"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(kToolbarPictureSize, kToolbarPictureSize));
    // Picture over caption, so that the five buttons fit left of 按钮9 (x 208) within the
    // strip's 28 pixels.
    // No frame or item margins: the style's would take 4 of the strip's 28 pixels.
    toolbar_->setStyleSheet(
        QStringLiteral("QToolBar { border: none; padding: 0px 2px; spacing: 0px; }"));
    toolbar_->setGeometry(0, 0, kClientFormWidth, kToolbarHeight);

    struct Button {
        const char* caption;  // nullptr: separator
        ToolbarPicture picture;
        const char* tooltip;  // nullptr: none
    };
    const std::array<Button, kToolbarButtonCount> buttons = {{
        {QT_TR_NOOP("打开"), ToolbarPicture::Open, QT_TR_NOOP("打开G代码文件")},
        {QT_TR_NOOP("保存"), ToolbarPicture::Save, nullptr},
        {nullptr, ToolbarPicture::Open, nullptr},
        {QT_TR_NOOP("放大"), ToolbarPicture::ZoomIn, nullptr},
        {QT_TR_NOOP("缩小"), ToolbarPicture::ZoomOut, nullptr},
        {nullptr, ToolbarPicture::Open, nullptr},
        {QT_TR_NOOP("设置"), ToolbarPicture::Settings, QT_TR_NOOP("端口设置")},
    }};
    for (int i = 0; i < int(buttons.size()); ++i) {
        const Button& b = buttons[i];
        if (b.caption == nullptr) {
            toolbar_->addSeparator();
            continue;
        }
        auto* action = new QAction(toolbarIcon(b.picture), tr(b.caption), toolbar_);
        action->setObjectName(QStringLiteral("工具条1_%1").arg(i));
        auto* widget = new ToolbarButton(action, toolbar_);
        widget->setObjectName(QStringLiteral("工具条1_按钮%1").arg(i));
        toolbar_->addWidget(widget);
        if (static_cast<ToolbarButtonId>(i) == ToolbarButtonId::Save) {
            // The program only reads G-code files: there is nothing to save. Greyed, and
            // its tip says so (a disabled button still shows its tip).
            action->setEnabled(false);
            action->setToolTip(tr("没有可保存的内容：G代码文件只读不改；设置在“设置”窗口中保存"));
        } else if (b.tooltip != nullptr) {
            action->setToolTip(tr(b.tooltip));
        } else {
            // Without a tooltip of its own an action shows its caption; the window's event
            // filter swallows the tooltip of buttons marked so.
            widget->setProperty(kNoToolTipProperty, true);
        }
        connect(action, &QAction::triggered, this,
                [this, i] { onToolbarButton(static_cast<ToolbarButtonId>(i)); });
    }
}

}  // namespace vorlath
