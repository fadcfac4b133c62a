// Which controls take typed keys as text: there the jog keys edit, never move the machine.
#pragma once

class QWidget;

namespace vorlath {

// True for a control the operator types into: a line edit (the entry box, the scale box,
// the read-only boxes whose text can be selected with the arrows), a spin box, a text or
// plain-text edit, and an editable combo box. Arrow and page keys move the cursor there;
// with keyboard control ticked they must not also jog. False for null.
bool takesTypedKeys(const QWidget* widget);

}  // namespace vorlath
