// Translation of the importer's notes, by code.
#include "ui/import/import_note_texts.h"

#include <QCoreApplication>
#include <array>

namespace vorlath {

namespace {

// In the order of NoteCode; a test checks each against the importer's English text.
constexpr std::array<const char*, static_cast<std::size_t>(NoteCode::Count)> kSources{{
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "在程序结束之后"),  // after_program_end
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "#<%1> = %2"),      // parameter_set
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "注释"),            // comment
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "% 行"),            // percent_line
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "$ 行"),            // dollar_line
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "状态查询“?”"),     // status_query
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "1 行"),            // one_line_written
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 行"),           // lines_written
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "空行"),            // empty
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：不保留进给（只有两种速度）"),                      // feed_not_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "G20：英寸"),                   // units_inches
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "G21：毫米"),                   // units_millimetres
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：不保留暂停时间"),          // dwell_not_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：无需处理"),                // nothing_to_do
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1"),                          // mode_set
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：程序结束"),                // program_end
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "G92.1：清除偏移"),             // offsets_cleared
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "G92：偏移 X%1 Y%2 Z%3 mm"),    // offsets_set
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：回到原点，先将Z抬到 %2"),  // home_to_origin
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：经过中间点回到原点，先将Z抬到 %2"),        // home_through_point
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "G80：取消循环"),       // cycle_off
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "设定运动方式"),        // motion_mode_set
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 圆弧转为弦线"),     // arc_as_chords
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 钻孔循环"),         // drilling_cycle
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "不保留暂停 P%1"),      // drill_dwell_not_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：不保留主轴转速"),  // spindle_speed_not_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：不保留冷却液"),    // coolant_not_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：刀具状态不变"),    // tool_state_unchanged
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：刀具开，下一次切削时Z到 %2"),              // tool_on_lowers_at_next_cut
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：刀具关，Z到 %2"),  // tool_off_lifts
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：第一次切削前开刀具，丢弃"),  // tool_on_before_first_cut
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：第一次切削前关刀具，丢弃"),  // tool_off_before_first_cut
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：最后一次切削后关刀具，丢弃"),  // tool_off_after_last_cut
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：切削之间关刀具且Z已抬起，刀具保持运转"),        // tool_off_left_running
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：再次开刀具，丢弃"),     // tool_on_again_dropped
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：写为 %2（输出引脚）"),  // tool_switch_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 暂停在第一次移动之前，丢弃"),  // pause_before_first_move
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 暂停在最后一次移动之后，丢弃"),  // pause_after_last_move
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：程序暂停，保留（机床在这里暂停）"),  // pause_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 换刀在第一次移动之前，丢弃"),  // tool_change_before_first_move
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 换刀在最后一次移动之后，丢弃"),  // tool_change_after_last_move
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：XY平面（G17）的圆弧只用I和J，忽略"),  // arc_word_outside_plane
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：刀具长度补偿按无补偿处理（Z零点设在刀尖）"),  // tool_length_offset_none
    QT_TRANSLATE_NOOP(
        "vorlath::ImportNotes",
        "%1 未注明G98或G99：按G98处理（退回到起始Z与R中较高者）"),  // retract_read_as_g98
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：丢弃路径控制（控制器在每个拐角都停下）"),  // path_control_dropped
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：丢弃电机使能/释放（本机没有使能线）"),  // motors_dropped
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：刀具开后未移动即关：在该点打点，Z下到 %2 再抬回 %3"),  // dot_marked
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：Z不变，丢弃"),        // unchanged_z_dropped
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "没有M2或M30：已添加M2"),  // m2_added
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "未注明G20或G21：按英寸读"),  // units_unstated_inches
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "未注明G20或G21：按毫米读"),  // units_unstated_millimetres
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "刀具从X0 Y0 Z0开始；X/Y移动前先抬Z，移动后再落Z；圆弧和斜线的误差在 %1 "
                      "mm以内"),                                           // path_rules
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "注释“(”没有闭合"),          // comment_not_closed
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "注释之外有意外的字节 %1"),  // unexpected_byte
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "不支持O字（子程序、循环、条件）"),  // o_words
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "意外的字符“%1”"),  // unexpected_character
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "参数 #<%1> 不在赋值或字中"),  // parameter_outside_assignment
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "不支持编号参数（#1）；请用 #<名称>"),  // numbered_parameter
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "参数名 #<...> 没有闭合或为空"),  // parameter_name_not_closed
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "#<%1> 在赋值之前被使用"),       // parameter_unset
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "不支持表达式和函数（%1）"),     // expression
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 后面没有数字"),              // without_number
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 的数字太大"),                // number_too_large
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "程序段跳过“/”取决于机床开关"),  // block_delete
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 是本机没有的轴"),            // other_axis
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1（刀具半径）需要刀具半径补偿"),                    // cutter_radius_word
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1（挤出机）属于3D打印机"),  // extruder_word
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "不支持 %1"),                 // not_supported
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "一行中有两个 %1 字"),        // two_words
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "程序开关刀具但从不移动Z（激光或笔式程序）；请给出抬刀和落刀的Z高度再转"
                      "换"),                                                   // tool_on_without_z
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "一行中有两个运动G字"),          // two_motion_words
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "一行中有两个G字都使用坐标字"),  // two_axis_users
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "用抬刀/落刀Z高度转换的程序中有移动Z的Z字"),  // z_with_tool_heights
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 字在这一行中没有被任何指令使用"),  // word_not_used
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 刀具半径补偿取决于刀具半径"),  // cutter_compensation
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 刀具长度补偿来自本机没有的刀具表"),            // tool_length_offset_table
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 机床坐标对程序未知"),  // machine_coordinates
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 工件坐标系对程序未知（只有G54）"),      // work_offset
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "G92 没有坐标字"),  // g92_without_axis
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "有坐标但没有运动方式（G0、G1……）"),  // coordinates_without_motion_mode
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 平面（%2）中的圆弧：只能转换XY平面（G17）中的圆弧"),  // arc_outside_xy
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 需要I/J或R之一"),             // arc_needs_centre
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 的P（圈数）必须是1或以上的整数"),         // arc_turns
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 用R不能画整圆"),  // arc_full_circle_by_r
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 的半径R小于到终点距离的一半"),            // arc_radius_too_short
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 钻孔需要Z移动"),  // drill_needs_z_moves
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 钻孔不在XY平面（G17）中"),           // drill_outside_xy
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 需要Z和R"),  // drill_needs_z_r
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 需要Q"),     // drill_needs_q
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 的L（重复次数）必须是1到10000的整数"),  // drill_repeats
    QT_TRANSLATE_NOOP(
        "vorlath::ImportNotes",
        "%1 在切削之间关刀具而不抬Z；请给出抬刀和落刀的Z高度再转换"),  // tool_off_between_cuts
    QT_TRANSLATE_NOOP(
        "vorlath::ImportNotes",
        "%1 在切削之间开刀具；请给出抬刀和落刀的Z高度再转换"),  // tool_on_between_cuts
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "M300 需要S30（落笔）、S50（抬笔）或S255（关舵机）"),  // pen_needs_s
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 暂停在程序中间：请在机床设置 → 暂停 中打开程序暂停（M0）"),
    // pause_mid_program
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1 换刀在程序中间：请在机床设置 → 换刀 中打开换刀（M6）"),
    // tool_change_mid_program
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1 超出 ±%2 mm 的范围"),  // out_of_range
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "程序将超过 %1 行"),       // too_many_lines
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "Z方向 %1 mm 的斜线需要超过 %2 段"),     // ramp_too_long
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "圆弧半径为0"),  // arc_radius_zero
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "圆弧半径 %1 mm 超过 %2 mm"),  // arc_radius_beyond
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "终点不在圆弧上：起点半径 %1 mm，终点半径 %2 mm"),  // arc_end_off_arc
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "在 %2 mm 公差下圆弧需要 %1 条弦，超过 %3"),        // arc_too_many_chords
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "孔底Z不低于R"),            // hole_bottom_not_below_r
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "啄钻循环需要大于0的Q"),    // peck_needs_q
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "该孔需要超过 %1 次啄钻"),  // too_many_pecks
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "刀具高度 %1 和 %2 mm 在程序中是同一个Z（0.0001 mm）：刀具会在切削深度移动"),
    // tool_heights_one_step
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "另有 %1 行与第 %2 行的说明相同，最后一行是第 %3 行"),  // summarised
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：换刀，写为 %2（机床在这里停下）"),  // tool_change_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：选定刀具，与下一个 M6 一起写出"),  // tool_chosen
    QT_TRANSLATE_NOOP("vorlath::ImportNotes", "保留提示信息（显示给操作员）"),  // message_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "不保留提示信息：控制器会执行其中的词（X、Y、Z，或带数字的G、M、T）"),
    // message_not_kept
    QT_TRANSLATE_NOOP("vorlath::ImportNotes",
                      "%1：刀具号必须是0到99999的整数"),  // tool_number_not_whole
}};

// Checked at compile time. kSources is sized by NoteCode::Count, so if the braced list holds fewer
// texts than there are codes, the missing entries are value-initialised to nullptr and this
// returns false. A list with more texts than codes is already a compile error for the aggregate.
constexpr bool everyCodeHasAText() {
    for (const char* text : kSources) {
        if (text == nullptr) return false;
    }
    return true;
}
// Makes a missing text stop the build instead of leaving a null pointer for importNoteSource to
// hand out.
static_assert(everyCodeHasAText(), "a NoteCode without its text");

// Looks up the text under the same "vorlath::ImportNotes" context that the QT_TRANSLATE_NOOP
// markers registered it under. When no translation is loaded, QCoreApplication::translate returns
// the source text itself.
QString translated(const char* text) {
    return QCoreApplication::translate("vorlath::ImportNotes", text);
}

}  // namespace

// Indexes by the enumerator's value, so the texts in kSources must stand in NoteCode's order and
// the code must be below Count. This returns the untranslated source, which translated() or a
// comparison with the importer's English text can then use.
const char* importNoteSource(NoteCode code) { return kSources[static_cast<std::size_t>(code)]; }

// Fills the note's form with its arguments, then adds its subject if it has one. The result is the
// full line text shown after the action word in the report.
QString importNoteText(const NoteMessage& message) {
    // The form used is the translated one, so a translator may reorder %1 to %9 and each argument
    // still lands at its own number.
    const QString form = translated(importNoteSource(message.code));
    // One pass, so a parameter that holds "%2" stays as it is.
    QString text;
    // Scans the form one character at a time, copying it and putting argument N at each %N.
    // Example: form "%1 超出 ±%2 mm 的范围" with args {"X", "1000"} gives "X 超出 ±1000 mm 的范围".
    for (qsizetype i = 0; i < form.size(); ++i) {
        // At the last character next is a null QChar, so a trailing '%' is copied as it stands.
        const QChar next = i + 1 < form.size() ? form[i + 1] : QChar();
        // The zero-based argument index, so '1' gives 0 and '9' gives 8. It is computed for every
        // character but only used after the condition has checked that next lies between '1' and
        // '9'.
        const auto n = static_cast<std::size_t>(next.unicode() - u'1');
        // A placeholder with no matching argument is copied as plain text. Examples are %3 when
        // only two arguments exist, %0, or a '%' followed by a letter.
        if (form[i] == u'%' && next >= u'1' && next <= u'9' && n < message.args.size()) {
            // Arguments are std::string; fromStdString reads them as UTF-8.
            text += QString::fromStdString(message.args[n]);
            // Skips the digit so it is not copied after the argument. Placeholders are one digit
            // long, so "%12" becomes argument 1 followed by "2".
            ++i;
        } else {
            // Every character that is not part of a filled placeholder is copied unchanged,
            // including the form's full-width punctuation.
            text += form[i];
        }
    }
    // Without a subject, the filled form is the whole text.
    if (message.subject.empty()) return text;
    // The subject and the text go through the translated "%1：%2" form. The two-argument arg()
    // substitutes both in one pass, so a '%' in the subject is not expanded again. Example:
    // subject "G2" gives "G2：" followed by the filled text.
    return translated(QT_TRANSLATE_NOOP("vorlath::ImportNotes", "%1：%2"))
        .arg(QString::fromStdString(message.subject), text);
}

// Joins the texts of several messages, such as all the notes of one line, with the translated
// separator. An empty vector gives an empty string, and one message gives its text with no
// separator.
QString importNoteText(const std::vector<NoteMessage>& messages) {
    QStringList parts;
    // Each message is filled and given its subject on its own, so placeholders never reach across
    // messages.
    for (const NoteMessage& message : messages) parts << importNoteText(message);
    // The separator is looked up in the same context, so a translation can replace the full-width
    // semicolon.
    return parts.join(translated(QT_TRANSLATE_NOOP("vorlath::ImportNotes", "；")));
}

}  // namespace vorlath
