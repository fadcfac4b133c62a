// RawLineEdit: raw byte model behind a QLineEdit; QLineEdit itself keeps "\r\n" in its text.
#include "ui/main_window/main_window_raw_line_edit.h"

#include <QKeyEvent>
#include <limits>

namespace vorlath {

RawLineEdit::RawLineEdit(QWidget* parent) : QLineEdit(parent) {
    // Direct entry appends " \r\n" on every Enter; never let the widget cut the text.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        raw_ = std::make_shared<const std::string>(text.toUtf8().toStdString());
    });
}

void RawLineEdit::setRawText(std::string_view text) {
    raw_ = std::make_shared<const std::string>(text);
    showRaw();
}

void RawLineEdit::shareRawText(std::shared_ptr<const std::string> text) {
    raw_ = text ? std::move(text) : std::make_shared<const std::string>();
    showRaw();
}

void RawLineEdit::appendRawText(std::string_view text) {
    auto joined = std::make_shared<std::string>();
    joined->reserve(raw_->size() + text.size());
    joined->append(*raw_).append(text);
    raw_ = std::move(joined);
    showRaw();
}

// Invalid UTF-8 (a GBK comment in a program file) shows as replacement characters; the raw
// model keeps the bytes.
void RawLineEdit::showRaw() {
    if (raw_->size() <= kEntryShownBytes) {
        setText(QString::fromUtf8(raw_->data(), static_cast<qsizetype>(raw_->size())));
        return;
    }
    // Cut at the start of a UTF-8 sequence so the shown part ends in a whole character.
    std::size_t cut = kEntryShownBytes;
    while (cut > 0 && (static_cast<unsigned char>((*raw_)[cut]) & 0xC0) == 0x80) --cut;
    setText(QString::fromUtf8(raw_->data(), static_cast<qsizetype>(cut)) +
            QString::fromUtf8(kEntryCutMarker));
}

void RawLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace vorlath
