// The common set-up of the fixed auxiliary windows.
#include "ui/windows/single_dialog.h"

#include "ui/windows/dialog_fonts.h"
#include "ui/windows/dialog_resources.h"

namespace vorlath {

void setUpFixedDialog(QDialog* dialog, QSize size) {
    initDialogResources();
    dialog->setFont(dialogFont(12));
    dialog->setFixedSize(size);
    dialog->move(50, 50);
    dialog->setModal(true);
}

}  // namespace vorlath
