// Summaries of like notes on the lines between two lines that write output.
#include "importer/note_summary.h"

#include <string>

namespace vorlath {

namespace {

// Only dropped lines are summarised, and a note with ToolOffAfterLastCut always stays in full,
// because a later tool word can change what it means.
bool summarisable(const ImportNote& note) {
    if (note.action != LineAction::Dropped) return false;
    for (const NoteMessage& message : note.messages) {
        if (message.code == NoteCode::ToolOffAfterLastCut) return false;
    }
    return true;
}

// The codes in message order form the kind's key, so the same codes in another order make a
// different kind.
std::vector<NoteCode> codesOf(const ImportNote& note) {
    std::vector<NoteCode> codes;
    codes.reserve(note.messages.size());
    for (const NoteMessage& message : note.messages) codes.push_back(message.code);
    return codes;
}

}  // namespace

NoteSummary::Kind& NoteSummary::kindOf(const ImportNote& note) {
    std::vector<NoteCode> codes = codesOf(note);
    for (Kind& kind : kinds_) {
        if (kind.codes == codes) return kind;
    }
    kinds_.push_back(Kind{std::move(codes)});
    return kinds_.back();
}

// One more line in `summary`: its count and its last line.
void NoteSummary::count(ImportNote& summary, int64_t line) {
    NoteMessage& message = summary.messages.front();
    message.args[0] = std::to_string(std::stoll(message.args[0]) + 1);
    message.args[2] = std::to_string(line);
    summary.text = englishText(summary.messages);
}

void NoteSummary::add(std::vector<ImportNote>& notes, ImportNote note) {
    // This clear runs before the summarisable test, so a Kept or Converted note, which is never
    // summarised itself, still restarts every kind.
    if (note.action != LineAction::Dropped) kinds_.clear();  // output between: a new stretch
    if (!summarisable(note)) {
        notes.push_back(std::move(note));
        return;
    }
    Kind& kind = kindOf(note);
    if (kind.inFull < kNotesInFull) {
        ++kind.inFull;
        kind.lastInFull = note.line;
        notes.push_back(std::move(note));
        return;
    }
    // The 101st note of a kind creates the summary at its own place in the report; the count call
    // below then records that same note, so the count starts at 1.
    if (!kind.summarised) {
        ImportNote summary{note.line,
                           LineAction::Dropped,
                           {{NoteCode::Summarised,
                             {"0", std::to_string(kind.lastInFull), std::to_string(note.line)}}},
                           {}};
        // An index rather than a reference, because later push_backs may reallocate `notes`.
        kind.summaryIndex = notes.size();
        kind.summarised = true;
        notes.push_back(std::move(summary));
    }
    count(notes[kind.summaryIndex], note.line);
}

}  // namespace vorlath
