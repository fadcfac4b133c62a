// Building a form: each control gets its form name as object name and its form geometry.
#pragma once

#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace vorlath {

// Gives `widget` its form name (UTF-8) as object name and `geometry` (in its parent's
// coordinates); returns it, so that creating and placing a control is one expression.
template <class Widget>
Widget* place(Widget* widget, const char* formName, QRect geometry) {
    widget->setObjectName(QString::fromUtf8(formName));
    widget->setGeometry(geometry);
    return widget;
}

// A label, a push button and a group box on `parent`, named and placed as above. Anything
// else (alignment, default-button behaviour) is the caller's.
QLabel* formLabel(QWidget* parent, const char* formName, const QString& text, QRect geometry);
QPushButton* formButton(QWidget* parent, const char* formName, const QString& text, QRect geometry);
QGroupBox* formGroup(QWidget* parent, const char* formName, QRect geometry);

}  // namespace vorlath
