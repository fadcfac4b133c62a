// The notes of an import's lines, with long stretches of like notes summarised, so a
// report's size follows the program written, not the source's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "importer/import_types.h"

namespace vorlath {

// Between two lines that write output, the dropped lines' notes are grouped by kind (the
// codes of their messages, in order): the first kNotesInFull of a kind go into the report
// as they are, the rest are counted in one summary note of that kind (NoteCode::Summarised:
// how many, the line they are like, the last of them). Lines that write output are always
// noted in full: their notes grow with the output. A note that another note may later
// change (a tool switched off, whose meaning the next tool word decides) is never counted.
class NoteSummary {
public:
    static constexpr int kNotesInFull = 100;

    // Appends `note` to `notes`, or counts it in its kind's summary note there.
    void add(std::vector<ImportNote>& notes, ImportNote note);

private:
    struct Kind {
        std::vector<NoteCode> codes;
        int64_t inFull = 0;            // notes of this kind written as they are
        int64_t lastInFull = 0;        // the line of the last of them
        std::size_t summaryIndex = 0;  // the summary note in the report, once there
        bool summarised = false;
    };
    Kind& kindOf(const ImportNote& note);
    static void count(ImportNote& summary, int64_t line);

    std::vector<Kind> kinds_;  // since the last line that wrote output
};

}  // namespace vorlath
