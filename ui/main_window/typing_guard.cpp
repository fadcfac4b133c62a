// takesTypedKeys: the text fields among the controls.
#include "ui/main_window/typing_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vorlath {

bool takesTypedKeys(const QWidget* widget) {
    if (widget == nullptr) return false;
    // A combo box counts only when it is editable; a non-editable one returns false here before
    // the other tests.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    // QAbstractSpinBox covers every spin box class, double spin boxes and date-time edits
    // included.
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

}  // namespace vorlath
