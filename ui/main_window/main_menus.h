// The main window's menu bar: its menus and items, built in their order, with no actions of
// their own; the window connects each item to one request.
#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace vorlath {

struct MainMenus {
    // 文件(&F)
    QAction* open = nullptr;
    QAction* import = nullptr;
    QAction* runFromLine = nullptr;
    QAction* close = nullptr;
    QAction* exit = nullptr;
    // 视图(&V): 放大 and 缩小 do what the toolbar buttons of the same names do.
    QMenu* view = nullptr;
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* refresh = nullptr;
    // 设置(&S)
    QAction* settings = nullptr;
    QAction* portTest = nullptr;
    // 机床(&M)
    QAction* home = nullptr;
    QAction* touchOff = nullptr;
    QAction* confirmPosition = nullptr;
    // 帮助(&H)
    QAction* help = nullptr;
    QAction* language = nullptr;
    QAction* about = nullptr;
};

// Fills `bar`. The View menu's "选项(&O)" is present, greyed, with a tip that says why. No
// keyboard shortcuts, only the mnemonics.
MainMenus buildMainMenus(QMenuBar* bar);

}  // namespace vorlath
