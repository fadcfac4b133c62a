// One-line edit boxes of the main window that keep their text as raw bytes.
#pragma once

#include <QLineEdit>
#include <memory>
#include <string>
#include <string_view>

#include "ui/main_window/operator_notices.h"

namespace vorlath {

// The program runner writes program lines and file paths into the entry box 编辑框2, the
// line-number box 编辑框1 and the file-name box 编辑框7 and reads them back byte for byte
// (program lines are the file's own bytes with " \r\n" appended; paths are file-system
// bytes). So the box keeps a raw byte model next to what it shows: rawText() returns exactly
// what setRawText/appendRawText left, "\r\n" and bytes that are not UTF-8 included. What the
// operator types replaces the model with the shown text in UTF-8. Enter emits
// enterPressed() instead of reaching QLineEdit.
//
// A model longer than kEntryShownBytes shows only its start and a marker: a line edit
// lays out and keeps its whole text, which for a program line of megabytes holds the window
// for seconds and takes many times the line's size. The model stays whole. Typing into a
// box that shows a cut text replaces the model with what it shows.
class RawLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit RawLineEdit(QWidget* parent = nullptr);

    const std::string& rawText() const { return *raw_; }
    // The model itself, shared: a program line of megabytes is held once, by the box and by
    // the motion thread that reads it. A shared model never changes; every edit makes a
    // new one.
    const std::shared_ptr<const std::string>& sharedRawText() const { return raw_; }
    void setRawText(std::string_view text);
    void shareRawText(std::shared_ptr<const std::string> text);  // null: empty
    void appendRawText(std::string_view text);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showRaw();

    std::shared_ptr<const std::string> raw_ = std::make_shared<const std::string>();
};

}  // namespace vorlath
