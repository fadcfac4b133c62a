// buildMainMenus: the menu bar's menus and items in their order.
#include "ui/main_window/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/main_window/main_window.h"

namespace vorlath {
namespace {

// Translates in MainWindow's context, so the QT_TRANSLATE_NOOP markers at the call sites need that
// same context to be looked up at run time.
QAction* item(QMenu* menu, const char* text) { return menu->addAction(MainWindow::tr(text)); }

}  // namespace

// Menus appear on the bar in call order, and items in each menu in the order added, so moving a
// line here moves its item.
MainMenus buildMainMenus(QMenuBar* bar) {
    MainMenus m;
    QMenu* file = bar->addMenu(MainWindow::tr("文件(&F)"));
    m.open = item(file, QT_TRANSLATE_NOOP("vorlath::MainWindow", "打开(&O)"));
    m.import = item(file, QT_TRANSLATE_NOOP("vorlath::MainWindow", "导入G代码…"));
    m.runFromLine = item(file, QT_TRANSLATE_NOOP("vorlath::MainWindow", "从此行开始…"));
    m.close = item(file, QT_TRANSLATE_NOOP("vorlath::MainWindow", "关闭(&C)"));
    m.exit = item(file, QT_TRANSLATE_NOOP("vorlath::MainWindow", "退出(&X)"));

    // The View menu itself is kept in MainMenus so that other code can add its own items after
    // these four.
    m.view = bar->addMenu(MainWindow::tr("视图(&V)"));
    m.zoomIn = item(m.view, QT_TRANSLATE_NOOP("vorlath::MainWindow", "放大"));
    m.zoomOut = item(m.view, QT_TRANSLATE_NOOP("vorlath::MainWindow", "缩小"));
    m.refresh = item(m.view, QT_TRANSLATE_NOOP("vorlath::MainWindow", "刷新(&R)"));
    // Nothing of the view is configurable: the item stays in its place, greyed, and says so.
    QAction* viewOptions = item(m.view, QT_TRANSLATE_NOOP("vorlath::MainWindow", "选项(&O)"));
    viewOptions->setEnabled(false);
    // The tip only shows because the menu turns tool tips on just below; without that, QMenu shows
    // none for its actions.
    viewOptions->setToolTip(MainWindow::tr("视图没有可设置的选项（缩放：工具条、滑块或滚轮）"));
    m.view->setToolTipsVisible(true);

    QMenu* settings = bar->addMenu(MainWindow::tr("设置(&S)"));
    m.settings = item(settings, QT_TRANSLATE_NOOP("vorlath::MainWindow", "选项(&O)"));
    m.portTest = item(settings, QT_TRANSLATE_NOOP("vorlath::MainWindow", "端口测试…"));

    QMenu* machine = bar->addMenu(MainWindow::tr("机床(&M)"));
    // The Machine items take tr directly and carry no mnemonic, unlike the items of the other
    // menus.
    m.home = machine->addAction(MainWindow::tr("回零"));
    m.touchOff = machine->addAction(MainWindow::tr("对刀"));
    m.confirmPosition = machine->addAction(MainWindow::tr("确认位置"));

    QMenu* help = bar->addMenu(MainWindow::tr("帮助(&H)"));
    m.help = item(help, QT_TRANSLATE_NOOP("vorlath::MainWindow", "帮助(&H)"));
    m.language = item(help, QT_TRANSLATE_NOOP("vorlath::MainWindow", "界面语言 / Language…"));
    // The separator sets 关于 apart from help and language.
    help->addSeparator();
    m.about = item(help, QT_TRANSLATE_NOOP("vorlath::MainWindow", "关于(&A)"));
    return m;
}

}  // namespace vorlath
