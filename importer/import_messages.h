// What an import says about a source line, as data: a stable code, its parameters and, from
// them, the English text. The window words the same code in the interface language.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlath {

// Every note and refusal of the importer. The codes' names (kNoteForms) are stable: readers
// of the JSON report key on them. Add new ones before Count.
enum class NoteCode : uint8_t {
    // What became of a line.
    AfterProgramEnd,
    ParameterSet,
    Comment,
    PercentLine,
    DollarLine,
    StatusQuery,
    OneLineWritten,
    LinesWritten,
    Empty,
    FeedNotKept,
    UnitsInches,
    UnitsMillimetres,
    DwellNotKept,
    NothingToDo,
    ModeSet,
    ProgramEnd,
    OffsetsCleared,
    OffsetsSet,
    HomeToOrigin,
    HomeThroughPoint,
    CycleOff,
    MotionModeSet,
    ArcAsChords,
    DrillingCycle,
    DrillDwellNotKept,
    SpindleSpeedNotKept,
    CoolantNotKept,
    ToolStateUnchanged,
    ToolOnLowersAtNextCut,
    ToolOffLifts,
    ToolOnBeforeFirstCut,
    ToolOffBeforeFirstCut,
    ToolOffAfterLastCut,
    ToolOffLeftRunning,
    ToolOnAgainDropped,
    ToolSwitchKept,
    PauseBeforeFirstMove,
    PauseAfterLastMove,
    PauseKept,
    ToolChangeBeforeFirstMove,
    ToolChangeAfterLastMove,
    ArcWordOutsidePlane,
    ToolLengthOffsetNone,
    RetractReadAsG98,
    PathControlDropped,
    MotorsDropped,
    DotMarked,
    UnchangedZDropped,
    // On the whole file (line 0).
    M2Added,
    UnitsUnstatedInches,
    UnitsUnstatedMillimetres,
    PathRules,
    // Refusals: reading the line.
    CommentNotClosed,
    UnexpectedByte,
    OWords,
    UnexpectedCharacter,
    ParameterOutsideAssignment,
    NumberedParameter,
    ParameterNameNotClosed,
    ParameterUnset,
    Expression,
    WithoutNumber,
    NumberTooLarge,
    BlockDelete,
    OtherAxis,
    CutterRadiusWord,
    ExtruderWord,
    NotSupported,
    TwoWords,
    // Refusals: the line's meaning.
    ToolOnWithoutZ,
    TwoMotionWords,
    TwoAxisUsers,
    ZWithToolHeights,
    WordNotUsed,
    CutterCompensation,
    ToolLengthOffsetTable,
    MachineCoordinates,
    WorkOffset,
    G92WithoutAxis,
    CoordinatesWithoutMotionMode,
    ArcOutsideXY,
    ArcNeedsCentre,
    ArcTurns,
    ArcFullCircleByR,
    ArcRadiusTooShort,
    DrillNeedsZMoves,
    DrillOutsideXY,
    DrillNeedsZR,
    DrillNeedsQ,
    DrillRepeats,
    ToolOffBetweenCuts,
    ToolOnBetweenCuts,
    PenNeedsS,
    PauseMidProgram,
    ToolChangeMidProgram,
    // Refusals: the path's bounds and geometry.
    OutOfRange,
    TooManyLines,
    RampTooLong,
    ArcRadiusZero,
    ArcRadiusBeyond,
    ArcEndOffArc,
    ArcTooManyChords,
    HoleBottomNotBelowR,
    PeckNeedsQ,
    TooManyPecks,
    // Options.
    ToolHeightsOneStep,
    // Like notes of many lines, in one.
    Summarised,
    // Tool changes and operator messages on a machine that stops for them.
    ToolChangeKept,
    ToolChosen,
    MessageKept,
    MessageNotKept,
    ToolNumberNotWhole,
    Count
};

// One code's name, its parameters' names (space-separated, in the order of %1, %2, ...) and
// its English text with %1..%9 where the parameters go.
struct NoteForm {
    std::string_view code;
    std::string_view params;
    std::string_view english;
};

const NoteForm& noteForm(NoteCode code);
std::span<const NoteForm> noteForms();  // indexed by NoteCode

// One statement about a line: a code and its parameters. `subject` (a G word such as "G2"),
// when set, comes before the text: "G2: arc of radius 0".
struct NoteMessage {
    NoteMessage() = default;
    NoteMessage(NoteCode code, std::vector<std::string> args = {})  // NOLINT: a code is a message
        : code(code), args(std::move(args)) {}

    NoteCode code = NoteCode::Empty;
    std::vector<std::string> args;  // as many as the form's params
    std::string subject;
};

// "%1: feed not kept" with args {"F300"}: "F300: feed not kept". Markers beyond the args
// stay as written; a '%' not followed by a digit is kept.
std::string fillMarkers(std::string_view text, const std::vector<std::string>& args);

// The message in English, subject included.
std::string englishText(const NoteMessage& message);
// Messages in English, joined by "; ".
std::string englishText(const std::vector<NoteMessage>& messages);

// The parameters' names of a form.
std::vector<std::string_view> paramNames(const NoteForm& form);

}  // namespace vorlath
