// WarningListDialog: the table of warnings and the program text around the chosen one.
#include "ui/main_window/warning_list_dialog.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/line_reader.h"
#include "ui/windows/lower_layer_texts.h"

namespace vorlath {

namespace {

// The number of lines shown before and after the chosen line in showLine.
constexpr int32_t kContextLines = 2;
constexpr std::size_t kShownLineBytes = 200;  // a longer line is cut in the view

// The explicit length means the view needs no terminating zero.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

WarningListDialog::WarningListDialog(std::string programPath,
                                     const std::vector<CheckWarning>& dangers,
                                     const std::vector<CheckWarning>& notes, QWidget* parent)
    : QDialog(parent), path_(std::move(programPath)) {
    setObjectName(QStringLiteral("警告列表"));
    // With no notes the title counts only the dangers; otherwise it gives both counts.
    setWindowTitle(notes.empty()
                       ? tr("危险警告 - %1 条").arg(dangers.size())
                       : tr("危险警告 %1 条，提示 %2 条").arg(dangers.size()).arg(notes.size()));
    resize(600, 420);
    auto* layout = new QVBoxLayout(this);
    const std::size_t total = dangers.size() + notes.size();
    // Rows are capped at kMaxRows: with 12000 warnings only 10000 rows are built, and the label
    // added below says so.
    const int rows = static_cast<int>(std::min<std::size_t>(total, kMaxRows));
    table_ = new QTableWidget(rows, 4, this);
    table_->setObjectName(QStringLiteral("warningTable"));
    table_->setHorizontalHeaderLabels({tr("行"), tr("类别"), tr("代码"), tr("说明")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setStretchLastSection(true);
    lines_.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        // Dangers fill the first rows in their given order, then the notes: with 3 dangers, row 3
        // is notes[0].
        const bool danger = static_cast<std::size_t>(r) < dangers.size();
        const CheckWarning& w = danger ? dangers[static_cast<std::size_t>(r)]
                                       : notes[static_cast<std::size_t>(r) - dangers.size()];
        const WarningInfo& info = warningInfo(w.code);
        table_->setItem(r, 0, new QTableWidgetItem(QString::number(w.line)));
        auto* kind = new QTableWidgetItem(danger ? tr("危险") : tr("提示"));
        // Only dangers are coloured red; notes keep the table's default colour.
        if (danger) kind->setForeground(QColor(0xc0, 0, 0));
        table_->setItem(r, 1, kind);
        table_->setItem(r, 2, new QTableWidgetItem(utf8(info.code)));
        table_->setItem(r, 3, new QTableWidgetItem(warningText(info)));
        // lines_ is indexed by row, so it must be filled in the same order as the rows.
        lines_.push_back(w.line);
    }
    table_->resizeColumnsToContents();
    layout->addWidget(table_, 3);
    if (total > static_cast<std::size_t>(kMaxRows)) {
        layout->addWidget(new QLabel(tr("只列出前 %1 条").arg(kMaxRows), this));
    }
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("programLines"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPlaceholderText(tr("选择一条警告，这里显示程序中的那一行"));
    layout->addWidget(text_, 1);
    // A run from the shown line: after a broken bit, go on from where the trouble was.
    runFromLine_ = new QPushButton(tr("从此行开始"), this);
    runFromLine_->setObjectName(QStringLiteral("从此行开始"));
    // The button stays disabled until a row is chosen, since chosenLine_ is 0 before then.
    runFromLine_->setEnabled(false);
    layout->addWidget(runFromLine_, 0, Qt::AlignRight);
    connect(runFromLine_, &QPushButton::clicked, this,
            [this] { emit runFromLineRequested(chosenLine_); });
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // A row of -1 arrives when the current cell is cleared; it keeps the previous choice and
        // the button's state.
        if (row < 0 || row >= static_cast<int>(lines_.size())) return;
        chosenLine_ = lines_[row];
        runFromLine_->setEnabled(true);
        showLine(chosenLine_);
    });
}

int WarningListDialog::rowCount() const { return table_->rowCount(); }

// setCurrentCell fires currentCellChanged only when the cell really changes; that handler updates
// chosenLine_ and the shown lines.
void WarningListDialog::choose(int row) { table_->setCurrentCell(row, 0); }

QString WarningListDialog::shownLines() const { return text_->toPlainText(); }

// Reads the file up to the chosen line and two past it: one pass, nothing kept but the
// lines shown.
void WarningListDialog::showLine(int32_t line) {
    LineReader reader;
    // The file is reopened for each choice, so an unreadable file shows a message in place of the
    // lines.
    if (!reader.open(path_)) {
        text_->setPlainText(tr("无法读取程序文件"));
        return;
    }
    QStringList shown;
    std::string text;
    for (int32_t n = 1; n <= line + kContextLines && reader.readLine(text); ++n) {
        if (n < line - kContextLines) continue;
        // The cut is by bytes, not by characters.
        if (text.size() > kShownLineBytes) text.resize(kShownLineBytes);
        // Each line is a marker (">" for the chosen line), its number right-aligned in six
        // columns, two spaces, then the text decoded with the local 8-bit encoding.
        shown << QStringLiteral("%1 %2  %3")
                     .arg(n == line ? QStringLiteral(">") : QStringLiteral(" "))
                     .arg(n, 6)
                     .arg(QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
    }
    // When the chosen line lies beyond the file's end plus its context, nothing is kept and the
    // placeholder text shows.
    text_->setPlainText(shown.join(QLatin1Char('\n')));
}

}  // namespace vorlath
