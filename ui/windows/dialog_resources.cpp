// Registration of the dialogs' resources (resources/vorlath_dialogs.qrc).
#include "ui/windows/dialog_resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the generated function where it is used, so it must be used
// outside the namespace.
static void registerDialogResources() { Q_INIT_RESOURCE(vorlath_dialogs); }

namespace vorlath {

void initDialogResources() {
    static const bool registered = (registerDialogResources(), true);
    (void)registered;
}

}  // namespace vorlath
