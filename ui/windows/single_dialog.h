// The about and support windows' common shape: a fixed, modal, parentless window of which
// at most one is open at a time, and the way from one to the other.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

namespace vorlath {

// The common start of such a window's constructor: the dialog resources, the 12-pixel
// dialog font, the fixed client size `size`, the position (50, 50) and modality.
void setUpFixedDialog(QDialog* dialog, QSize size);

// Runs a new Dialog(parent) modally and returns when it has been closed and destroyed. If
// Dialog::openInstance() names an open one, raises and activates it instead and returns at
// once. The window is held by a guard pointer: should something destroy it while it runs,
// nothing here touches it again.
template <class Dialog>
void execSingleInstance(QWidget* parent) {
    if (Dialog* open = Dialog::openInstance()) {
        open->raise();
        open->activateWindow();
        return;
    }
    QPointer<Dialog> dialog = new Dialog(parent);
    dialog->exec();
    delete dialog;
}

// From `self` to an Other window. An Other that is already open lies beneath `self` (it
// opened it), so `self` closes through `close` and that one takes input again: there is
// never a second one. Otherwise a new Other opens nested on top (execSingleInstance).
template <class Other, class Self>
void switchToWindow(Self* self, void (Self::*close)(), QWidget* mainWindow) {
    if (Other* beneath = Other::openInstance()) {
        (self->*close)();
        beneath->activateWindow();  // already on top once `self` has closed
        return;
    }
    execSingleInstance<Other>(mainWindow);
}

}  // namespace vorlath
