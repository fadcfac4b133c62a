// The importer's notes and refusals: names, parameters and English texts.
#include "importer/import_messages.h"

#include <array>

namespace vorlath {

namespace {

// Holds one entry per NoteCode in enumeration order, because noteForm indexes the array by the
// code's value. The array's size is NoteCode::Count: an extra entry does not compile, and a
// missing one leaves the last entries with empty views. Each params string names the markers in
// order, so {"lines_written", "count", "%1 lines"} with args {"3"} reads "3 lines". The first
// field of each entry is the key that JSON report readers match on.
constexpr std::array<NoteForm, static_cast<std::size_t>(NoteCode::Count)> kForms{{
    {"after_program_end", "", "after the program end"},
    {"parameter_set", "name value", "#<%1> = %2"},
    {"comment", "", "comment"},
    {"percent_line", "", "% line"},
    {"dollar_line", "", "$ line"},
    {"status_query", "", "status query '?'"},
    {"one_line_written", "", "1 line"},
    {"lines_written", "count", "%1 lines"},
    {"empty", "", "empty"},
    {"feed_not_kept", "word", "%1: feed not kept (two speeds)"},
    {"units_inches", "", "G20: inches"},
    {"units_millimetres", "", "G21: millimetres"},
    {"dwell_not_kept", "word", "%1: dwell not kept"},
    {"nothing_to_do", "word", "%1: nothing to do"},
    {"mode_set", "word", "%1"},
    {"program_end", "word", "%1: program end"},
    {"offsets_cleared", "", "G92.1: offsets cleared"},
    {"offsets_set", "x y z", "G92: offsets X%1 Y%2 Z%3 mm"},
    {"home_to_origin", "word z", "%1: to the origin, Z up to %2 first"},
    {"home_through_point", "word z",
     "%1: through the intermediate point to the origin, Z up to %2 first"},
    {"cycle_off", "", "G80: cycle off"},
    {"motion_mode_set", "", "motion mode set"},
    {"arc_as_chords", "word", "%1 arc as chords"},
    {"drilling_cycle", "word", "%1 drilling cycle"},
    {"drill_dwell_not_kept", "value", "dwell P%1 not kept"},
    {"spindle_speed_not_kept", "word", "%1: spindle speed not kept"},
    {"coolant_not_kept", "word", "%1: coolant not kept"},
    {"tool_state_unchanged", "word", "%1: tool state unchanged"},
    {"tool_on_lowers_at_next_cut", "word z", "%1: tool on, Z to %2 at the next cut"},
    {"tool_off_lifts", "word z", "%1: tool off, Z to %2"},
    {"tool_on_before_first_cut", "word", "%1: tool on before the first cut, dropped"},
    {"tool_off_before_first_cut", "word", "%1: tool off before the first cut, dropped"},
    {"tool_off_after_last_cut", "word", "%1: tool off after the last cut, dropped"},
    {"tool_off_left_running", "word", "%1: tool off between cuts with Z lifted, left running"},
    {"tool_on_again_dropped", "word", "%1: tool on again, dropped"},
    {"tool_switch_kept", "word code", "%1: written as %2 (output pin)"},
    {"pause_before_first_move", "word", "%1 pause before the first move, dropped"},
    {"pause_after_last_move", "word", "%1 pause after the last move, dropped"},
    {"pause_kept", "word", "%1: program pause, kept (the machine pauses there)"},
    {"tool_change_before_first_move", "word", "%1 tool change before the first move, dropped"},
    {"tool_change_after_last_move", "word", "%1 tool change after the last move, dropped"},
    {"arc_word_outside_plane", "word", "%1: arcs in the XY plane (G17) use I and J only, ignored"},
    {"tool_length_offset_none", "word",
     "%1: tool length offset read as none (Z zero is set at the tool tip)"},
    {"retract_read_as_g98", "word",
     "%1 without G98 or G99: read as G98 (back to the higher of the start Z and R)"},
    {"path_control_dropped", "word",
     "%1: path control dropped (the controller stops at every corner)"},
    {"motors_dropped", "word",
     "%1: motor enable/disable dropped (this machine has no enable line)"},
    {"dot_marked", "word down up",
     "%1: tool off with no move since it went on: the point is marked, Z down to %2 and back "
     "up to %3"},
    {"unchanged_z_dropped", "word", "%1: leaves Z where it is, dropped"},
    {"m2_added", "", "no M2 or M30: M2 added"},
    {"units_unstated_inches", "", "no G20 or G21: read as inches"},
    {"units_unstated_millimetres", "", "no G20 or G21: read as millimetres"},
    {"path_rules", "tolerance",
     "tool starts at X0 Y0 Z0; Z rises before X/Y travel and falls after it; arcs and ramps "
     "within %1 mm"},
    {"comment_not_closed", "", "comment '(' is not closed"},
    {"unexpected_byte", "byte", "unexpected byte %1 outside a comment"},
    {"o_words", "", "O words (subroutines, loops, conditions) are not supported"},
    {"unexpected_character", "character", "unexpected character '%1'"},
    {"parameter_outside_assignment", "name", "parameter #<%1> outside an assignment or a word"},
    {"numbered_parameter", "", "numbered parameters (#1) are not supported; use #<name>"},
    {"parameter_name_not_closed", "", "parameter name #<...> is not closed or empty"},
    {"parameter_unset", "name", "#<%1> is used before it is set"},
    {"expression", "word", "expressions and functions are not supported (%1)"},
    {"without_number", "word", "%1 without a number"},
    {"number_too_large", "word", "%1 number is too large"},
    {"block_delete", "", "block delete '/' depends on a machine switch"},
    {"other_axis", "word", "%1 is an axis this machine does not have"},
    {"cutter_radius_word", "word", "%1 (cutter radius) needs cutter compensation"},
    {"extruder_word", "word", "%1 (extruder) belongs to 3D printers"},
    {"not_supported", "word", "%1 is not supported"},
    {"two_words", "letter", "two %1 words on one line"},
    {"tool_on_without_z", "",
     "the program switches a tool on but never moves Z (a laser or pen program); give tool-up "
     "and tool-down Z heights to convert it"},
    {"two_motion_words", "", "two motion G words on one line"},
    {"two_axis_users", "", "two G words on one line both use the axis words"},
    {"z_with_tool_heights", "", "Z word in a program converted with tool-up/down heights"},
    {"word_not_used", "letter", "%1 word is not used by anything on this line"},
    {"cutter_compensation", "word", "%1 cutter compensation depends on the tool's radius"},
    {"tool_length_offset_table", "word",
     "%1 tool length offset comes from a tool table this machine does not have"},
    {"machine_coordinates", "word", "%1 machine coordinates are not known to the program"},
    {"work_offset", "word", "%1 work offset is not known to the program (G54 is the only one)"},
    {"g92_without_axis", "", "G92 without axis words"},
    {"coordinates_without_motion_mode", "", "coordinates without a motion mode (G0, G1, ...)"},
    {"arc_outside_xy", "plane word",
     "arc in the %1 plane (%2): only arcs in the XY plane (G17) can be converted"},
    {"arc_needs_centre", "word", "%1 needs either I/J or R"},
    {"arc_turns", "word", "%1 P (turns) must be a whole number of 1 or more"},
    {"arc_full_circle_by_r", "word", "%1 with R cannot make a full circle"},
    {"arc_radius_too_short", "word",
     "%1 radius R is shorter than half the distance to the end point"},
    {"drill_needs_z_moves", "word", "%1 drilling needs Z moves"},
    {"drill_outside_xy", "word", "%1 drilling outside the XY plane (G17)"},
    {"drill_needs_z_r", "word", "%1 needs Z and R"},
    {"drill_needs_q", "word", "%1 needs Q"},
    {"drill_repeats", "word", "%1 L (repeats) must be a whole number from 1 to 10000"},
    {"tool_off_between_cuts", "word",
     "%1 switches the tool off between cuts without lifting Z; give tool-up and tool-down Z "
     "heights to convert it"},
    {"tool_on_between_cuts", "word",
     "%1 switches the tool on between cuts; give tool-up and tool-down Z heights to convert it"},
    {"pen_needs_s", "", "M300 needs S30 (pen down), S50 (pen up) or S255 (servo off)"},
    {"pause_mid_program", "word",
     "%1 pause in mid-program: turn on program pauses (M0) in machine settings → 暂停"},
    {"tool_change_mid_program", "word",
     "%1 tool change in mid-program: turn on tool change (M6) in machine settings → 换刀"},
    {"out_of_range", "axis limit", "%1 leaves the range of +-%2 mm"},
    {"too_many_lines", "count", "the program would exceed %1 lines"},
    {"ramp_too_long", "dz count", "a ramp of %1 mm in Z would need more than %2 pieces"},
    {"arc_radius_zero", "", "arc of radius 0"},
    {"arc_radius_beyond", "radius limit", "arc radius %1 mm is beyond %2 mm"},
    {"arc_end_off_arc", "start end",
     "end point is not on the arc: radius %1 mm at the start, %2 mm at the end"},
    {"arc_too_many_chords", "needed tolerance count",
     "arc would need %1 chords at a tolerance of %2 mm, more than %3"},
    {"hole_bottom_not_below_r", "", "the hole's bottom Z is not below R"},
    {"peck_needs_q", "", "a pecking cycle needs a Q above 0"},
    {"too_many_pecks", "count", "the hole would need more than %1 pecks"},
    {"tool_heights_one_step", "up down",
     "tool heights %1 and %2 mm are one Z of the program (0.0001 mm): the tool would travel at "
     "cutting depth"},
    {"summarised", "count like last", "%1 more lines noted as line %2 is, the last line %3"},
    {"tool_change_kept", "word code", "%1: tool change, written as %2 (the machine stops there)"},
    {"tool_chosen", "word", "%1: tool chosen, written with the next M6"},
    {"message_kept", "", "message kept (shown to the operator)"},
    {"message_not_kept", "",
     "message not kept: the controller would act on a word in it (X, Y, Z, or G, M or T with "
     "a number)"},
    {"tool_number_not_whole", "word", "%1: a tool number is a whole number from 0 to 99999"},
}};

}  // namespace

// Makes no bounds check, so the code must be below Count, as every enumerator before Count is.
const NoteForm& noteForm(NoteCode code) { return kForms[static_cast<std::size_t>(code)]; }

// Returns the whole table as a span indexed by NoteCode, for callers that list or look up every
// form.
std::span<const NoteForm> noteForms() { return kForms; }

// Copies text, replacing %1 to %9 with args[0] to args[8]. A marker with no argument, %0, or a %
// at the very end stays as written. Markers take a single digit only: "%12" with two args becomes
// the first argument followed by "2".
std::string fillMarkers(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    // Reserves room for the text plus a little for arguments longer than their markers; anything
    // longer costs only a reallocation.
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the last character, next is '\0', which fails the digit test, so a trailing % is
        // copied.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Computed before the test but used only when next is a digit 1 to 9, giving 0 to 8. For
        // any other character, the wrapped value never reaches the index.
        const std::size_t n = static_cast<std::size_t>(next - '1');
        // All three tests must hold; a % before a non-digit, or before a digit beyond the args, is
        // copied as a plain character.
        if (text[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            // The argument is inserted as it is, and the loop scans only the text, so a % inside
            // an argument is never expanded.
            out += args[n];
            // Skips the digit so it is not copied after the argument.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string englishText(const NoteMessage& message) {
    // Fills the English text of the code's form, then puts the subject and a colon in front when
    // one is set: subject G2 with ArcRadiusZero gives "G2: arc of radius 0".
    std::string text = fillMarkers(noteForm(message.code).english, message.args);
    return message.subject.empty() ? text : message.subject + ": " + text;
}

std::string englishText(const std::vector<NoteMessage>& messages) {
    std::string text;
    // Joins each message's full text, subjects included, with "; " between them; an empty list
    // gives an empty string.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i != 0) text += "; ";
        text += englishText(messages[i]);
    }
    return text;
}

// Splits params at single spaces: "word down up" gives word, down, up, and an empty params string
// gives no names. The views point into form.params, so for forms from the table they stay valid as
// long as the table's text does.
std::vector<std::string_view> paramNames(const NoteForm& form) {
    std::vector<std::string_view> names;
    std::string_view rest = form.params;
    while (!rest.empty()) {
        // With no space left, find gives npos and substr takes the rest, so the last name needs no
        // trailing space.
        const std::size_t blank = rest.find(' ');
        names.push_back(rest.substr(0, blank));
        // Stops after the last name. Two spaces in a row would give an empty name, but the table's
        // params use single spaces.
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    return names;
}

}  // namespace vorlath
