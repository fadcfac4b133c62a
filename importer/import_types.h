// The records of an import: its options, what it did with each source line, and the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "importer/import_messages.h"

namespace vorlath {

enum class SourceUnits { Millimetres, Inches };

// Z heights (mm) that stand for "tool off" and "tool on" in programs that switch a laser or
// a pen instead of moving Z. upMm > downMm.
struct ToolHeights {
    double upMm = 0.0;
    double downMm = 0.0;
};

struct ImportOptions {
    double chordMm = 0.01;  // largest distance of an arc's chords (and a ramp's Z steps) from
                            // the true path; kMinChordMm..kMaxChordMm
    SourceUnits unitsWithoutStatement = SourceUnits::Millimetres;  // until a G20 or G21
    std::optional<ToolHeights> toolHeights;  // tool on/off becomes Z moves when set
    // Tool on/off written as M3/M5, for a machine whose output pin switches the spindle or
    // laser; not with toolHeights.
    bool keepToolSwitches = false;
    // The machine pauses at M0 and M1 (its program pauses are on): they are written as they
    // stand, wherever they come, instead of being dropped or refused mid-program.
    bool keepPauses = false;
    // The machine stops for tool changes (its tool change is on): M6 is written where it
    // stands as "Tn M6" with the tool of its T word (or of the last T word before it), and a
    // T word alone chooses that tool instead of being dropped or refused mid-program.
    bool keepToolChanges = false;
    // With either of the two above, "(MSG, text)" comments are written as they stand, for
    // the run to show the operator; a message whose words the controller would act on is
    // dropped instead.
    // Bounds on the output of hostile input; a program that needs more is refused.
    int64_t maxSegmentsPerMove = 100000;  // chords of one arc, pieces of one ramp or pecks
    int64_t maxOutputLines = 5000000;
};

inline constexpr double kMinChordMm = 0.001;
inline constexpr double kMaxChordMm = 10.0;

enum class LineAction { Kept, Converted, Dropped, Refused };

// What became of one source line (1-based); line 0 is about the whole file. `messages` say
// it as data, `text` in English: the messages' texts joined by "; ".
struct ImportNote {
    int64_t line = 0;
    LineAction action = LineAction::Dropped;
    std::vector<NoteMessage> messages;
    std::string text;
};

struct ImportRefusal {
    int64_t line = 0;
    NoteMessage message;
    std::string reason;  // the message in English
};

struct ImportReport {
    int64_t linesIn = 0;       // lines of the source, all of them also when refused
    int64_t linesOut = 0;      // lines of the program written, M2 included
    double chordMm = 0.0;      // the tolerance in force, also when refused
    bool unitsStated = false;  // the source states G20 or G21 (before a refusal)
    int64_t kept = 0, converted = 0, dropped = 0;
    bool hasExtents = false;        // false when the program moves nowhere
    double minMm[3]{}, maxMm[3]{};  // extents of every point the program moves to
    std::vector<ImportNote> notes;  // one per source line, in order, then file-wide ones
};

struct ImportResult {
    std::string program;  // the .GC text, CR LF lines; empty when refused
    ImportReport report;
    std::optional<ImportRefusal> refusal;  // set: nothing may be written
};

}  // namespace vorlath
