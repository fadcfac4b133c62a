// The converter's state and steps, shared by its three source files (lines and modes,
// tool words, motion). Internal to the importer: callers use convertProgram.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/drill_cycles.h"
#include "importer/import_types.h"
#include "importer/line_words.h"
#include "importer/machine_codes.h"
#include "importer/note_summary.h"
#include "importer/path_writer.h"
#include "importer/source_line.h"

namespace vorlath::import_detail {

inline constexpr double kMmPerInch = 25.4;

// The source's Z, in millimetres without offsets, in a program converted with tool heights:
// any Z word that would move it is refused, so it stays where the tool starts.
inline constexpr double kSourceZ = 0.0;

enum class MotionMode { None, Rapid, Linear, ArcCw, ArcCcw, Drill };

inline bool isMotionCode(int g) {
    switch (g) {
        case gcodes::kRapid:
        case gcodes::kLinear:
        case gcodes::kArcCw:
        case gcodes::kArcCcw:
        case gcodes::kCycleOff:
        case gcodes::kDrillCycle:
        case gcodes::kDwellDrillCycle:
        case gcodes::kPeckDrillCycle:
        case gcodes::kChipBreakCycle:
            return true;
        default:
            return false;
    }
}

// An event (a pause, a tool change, the tool switched off) that is harmless only if no
// further move follows; the line is refused if one does.
struct Pending {
    int64_t line = 0;
    NoteMessage reason;
};

enum class StopKind { Pause, ToolChange };

// A tool switched off between cuts, and what the tool did since: a spindle program lifts Z
// above where it switched off before any X/Y travel, a laser or pen program travels at the
// same height.
struct ToolOff {
    Pending pending;
    std::size_t noteIndex = 0;  // the off line's note in the report
    Point3 at{};                // where the tool was switched off
    bool lifted = false;        // Z rose above at[2] before any X/Y travel
    bool dragged = false;       // X/Y travel at or below at[2] came first
};

// What one source line did, gathered while it is converted.
struct LineContext {
    int64_t number = 0;
    std::vector<NoteMessage> said;  // what the note says, in order
    bool transformed = false;       // its moves needed more than copying G0/G1 words
    unsigned used = 0;              // letters whose words something used (bit per letter)
    void use(char c) { used |= 1u << (c - 'A'); }
};

class Converter {
public:
    explicit Converter(const ImportOptions& options) : options_(options), path_(options) {
        if (options.unitsWithoutStatement == SourceUnits::Inches) unitMm_ = kMmPerInch;
    }

    ImportResult run(std::string_view source);

private:
    Problem convertLine(int64_t number, std::string_view text);
    void refuse(ImportResult& result, int64_t line, NoteMessage message);
    Problem apply(LineWords& w, LineContext& ctx);
    Problem toolHeightsZ(LineWords& w, LineContext& ctx);
    Problem checkWords(const LineWords& w);
    Problem toolWords(const LineWords& w, LineContext& ctx);
    Problem keptToolChange(const LineWords& w, bool change, LineContext& ctx);
    Problem operatorMessage(const std::string& text, LineContext& ctx);
    Problem toolSwitch(bool before, bool after, const std::string& what, LineContext& ctx);
    Problem markDot(const std::string& what, LineContext& ctx);
    Problem modeCode(int g, const LineWords& w, LineContext& ctx);
    Problem toolOnAgain(const std::string& what, LineContext& ctx);
    void stopEvent(StopKind kind, const std::string& what, LineContext& ctx);
    Problem pauseWord(int m, LineContext& ctx);
    Problem homeOrOffset(int g, const LineWords& w, LineContext& ctx);
    Problem goHome(int g, const LineWords& w, LineContext& ctx);
    Problem motion(const LineWords& w, LineContext& ctx);
    Problem straight(const LineWords& w, LineContext& ctx);
    Problem arc(const LineWords& w, LineContext& ctx);
    Problem drill(const LineWords& w, LineContext& ctx);
    Problem afterMoves(int64_t linesBefore, bool cutting);
    void watchToolOff();
    void finishReport(ImportResult& result);

    // The end point of a move by the axis words, in output millimetres. With tool heights,
    // Z is the tool-up height for rapids (no laser or pen program marks while it travels at
    // rapid speed; a laser in laser mode is off during G0) and the tool's height otherwise.
    Point3 targetOf(const LineWords& w, LineContext& ctx, bool rapid = false) const;
    Problem settleTool(LineContext& ctx);
    double toolZ() const {
        return toolOn() ? options_.toolHeights->downMm : options_.toolHeights->upMm;
    }
    bool toolOn() const { return penDown_ || (spindleOn_ && spindleSpeed_ != 0.0); }

    const ImportOptions& options_;
    PathWriter path_;
    ImportReport report_;
    NoteSummary summary_;      // every line's note goes into report_ through it
    int64_t refusalLine_ = 0;  // set when a refusal belongs to an earlier line
    bool ended_ = false;

    // Modes.
    double unitMm_ = 1.0;
    bool absolute_ = true;
    bool arcCentreAbsolute_ = false;
    int plane_ = gcodes::kPlaneXY;
    MotionMode motion_ = MotionMode::None;
    DrillKind drillKind_ = DrillKind::Plain81;
    std::optional<bool> returnToOldZ_;  // G98 true, G99 false; unset until stated or read
    double offsetMm_[3]{};              // G92
    std::optional<double> cycleZ_, cycleR_, cycleQ_;  // source values, modal
    ParameterTable parameters_;

    // Tool.
    bool spindleOn_ = false, penDown_ = false;
    double spindleSpeed_ = -1.0;  // S value; negative until an S word
    bool cutYet_ = false;
    int64_t firstToolOn_ = 0;     // line that first switched a tool on (without tool heights)
    int64_t linesAtToolOn_ = -1;  // lines written when the tool last went on (tool heights)
    std::optional<Pending> pendingStop_;
    std::optional<int64_t> chosenTool_;  // the last T word, with keepToolChanges
    std::optional<ToolOff> toolOff_;
};

}  // namespace vorlath::import_detail
