// The common controls of the forms, named and placed.
#include "ui/windows/form_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace vorlath {

QLabel* formLabel(QWidget* parent, const char* formName, const QString& text, QRect geometry) {
    // The control is created with `parent` as its Qt parent, which deletes it. place adds only the
    // object name and the geometry.
    return place(new QLabel(text, parent), formName, geometry);
}

QPushButton* formButton(QWidget* parent, const char* formName, const QString& text,
                        QRect geometry) {
    return place(new QPushButton(text, parent), formName, geometry);
}

QGroupBox* formGroup(QWidget* parent, const char* formName, QRect geometry) {
    // The group box gets no title here.
    return place(new QGroupBox(parent), formName, geometry);
}

}  // namespace vorlath
