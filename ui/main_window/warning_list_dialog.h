// The list of a program's warnings, opened from the status bar: the dangers, then the notes.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "check/program_check.h"

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vorlath {

// One row per warning (行, 类别, 代码, 说明): the dangers in line order, then the notes
// (what the run does without danger: the output pin, a tool change, an ignored feed) in line
// order, their 类别 telling them apart; at most kMaxRows rows. Choosing a row shows that
// program line with two lines either side, read from the file.
class WarningListDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 10000;

    WarningListDialog(std::string programPath, const std::vector<CheckWarning>& dangers,
                      const std::vector<CheckWarning>& notes, QWidget* parent = nullptr);

    int rowCount() const;
    // Selects row `row` (as a click does) and shows its line.
    void choose(int row);
    QString shownLines() const;

signals:
    // 从此行开始 for the chosen row's line.
    void runFromLineRequested(int line);

private:
    void showLine(int32_t line);

    std::string path_;
    std::vector<int32_t> lines_;  // the line of each row
    QTableWidget* table_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* runFromLine_ = nullptr;
    int32_t chosenLine_ = 0;
};

}  // namespace vorlath
