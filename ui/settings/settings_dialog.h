// SettingsDialog: the modal "端口设置" window that shows and edits the fifteen port settings
// of CNC.ini.
//
// The window edits a copy of the settings in force, which the caller hands back to the
// controller. Opening has the settings store reload CNC.ini into the copy and shows the
// loaded integers; Save (按钮1) has the store write the fields' texts to the file; Apply
// (按钮3) has the store reload the file into the copy, dropping unsaved edits; Cancel
// (按钮2) and any other close (Escape, the frame) do nothing. Each of the three buttons
// closes the window, but a Save that fails (or is refused for a read-only file) keeps it
// open and says why. What is typed is saved as typed, but for a text that is no number,
// which Save refuses; values no machine uses are marked, and the window says why, as they
// are typed. Beside each speed the window shows the feed
// it actually gives with the typed X pulses per mm.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

class QLabel;

#include "settings/settings_file.h"
#include "settings/settings_store.h"

namespace vorlath {

// The form is 459 x 320 with its Windows frame. Frames differ between window managers, so
// the client area is sized instead: the form's width less its 3-pixel borders, and room
// for the lowest control (the speed group ends at 295) plus a 5-pixel margin.
// The speed group is 8 pixels taller than the form's, for the actual-feed hints, and 86
// pixels below it hold, under the machine-settings button, the window's note on typed values
// or a failed save (four lines) and the path of the file being edited.
inline constexpr QSize kSettingsClientSize{459 - 6, 303 + 5 + 86};

// How the settings window was left.
enum class SettingsClose {
    Cancelled,  // 取消, Escape, the frame: nothing changed
    Saved,      // 保存: the file holds the fields; the values in force are still the old ones
    Applied,    // 应用: the file's values were read and go into force
};

class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Builds the controls with empty fields and no tips; showPortSettings() fills them.
    // `store` (the controller's) and `settings` (the copy being edited) must outlive the
    // window.
    SettingsDialog(SettingsStore& store, PortSettings& settings, QWidget* parent);

    // The window's opening: has the store reload CNC.ini into `settings`; when the file and its
    // section were found, shows the fifteen loaded integers; attaches the three tips either way.
    void showPortSettings();
    // 按钮1 "保存": writes the fifteen field texts to CNC.ini, then closes.
    void saveSettings();
    // 按钮3 "应用": has the store reload CNC.ini into `settings` (the fields are not read), then
    // closes. When fields were edited since the opening, asks first: save them and apply, apply the
    // file and drop them (dialog 应用确认: 保存并应用 / 放弃修改并应用 / 取消).
    void applySettings();
    // 按钮2 "取消": closes; nothing else.
    void closeSettingsWindow();

    // The editing control of key `keyIndex` (0-based, in the key order of CNC.ini):
    // 组合框1, 组合框2, 组合框3, 组合框4, 组合框5, 组合框9, 组合框8, 组合框7, 组合框6,
    // 组合框13, 组合框12, 组合框11, 组合框10, 编辑框2, 编辑框15.
    QWidget* field(int keyIndex) const;
    QString fieldText(int keyIndex) const;
    void setFieldText(int keyIndex, const QString& text);

    // The texts Save hands to the settings file, in key order: each field's text as UTF-8,
    // with every carriage return and line feed replaced by a space so that no value can
    // split its line of the INI file. Everything else stands as typed.
    std::array<std::string, kSettingsKeyCount> savedTexts() const;

    // Adds the button "端口测试…" (端口测试按钮) below the three buttons; a click calls
    // `open` with this window as the parent of the port test window.
    void addPortTestButton(std::function<void(QWidget* over)> open);
    // Adds the button "机床设置…" (机床设置按钮) below the port-test button, when some
    // feature has settings on the machine settings window; a click opens that window.
    void addMachineSettingsButton();
    // The actual-feed hint beside the feed speed or the milling speed (SettingsKey).
    QString speedHintText(int keyIndex) const;
    // What the window says about the typed values or the last failed save; empty: nothing.
    QString noteText() const;
    // Whether field `keyIndex` is marked as out of range.
    bool isMarked(int keyIndex) const;
    // How the window was left (Cancelled until a button closed it otherwise).
    SettingsClose closedBy() const { return closedBy_; }
    // Without a CNC.ini (or its section) the opening shows the button 示例设置按钮, which
    // fills the fields with the sample settings compiled into the program; nothing is
    // written until Save. False when the sample could not be read.
    bool fillFromSample();

private:
    void buildPortGroup();
    void buildAxisGroup();
    void buildSpeedGroup();
    void buildButtons();
    void showLoadedValues();
    // The store reloads CNC.ini; when it found the file and its section, `settings` takes
    // what it read. False when not found.
    bool reloadFromFile();
    // Recomputes the speed hints and the marks from the fields' texts.
    void refreshChecks();
    void setNote(const QString& text);
    // Writes the fields to the file; false (and the reason in the note) when that failed.
    bool writeFields();

    SettingsStore& store_;
    PortSettings& settings_;
    std::array<QWidget*, kSettingsKeyCount> fields_{};
    std::array<QLabel*, 2> speedHints_{};  // beside MaxFeedSpeed and MaxMillingSpeed
    QLabel* note_ = nullptr;
    std::array<std::string, kSettingsKeyCount> shownTexts_{};  // the fields after the opening
    SettingsClose closedBy_ = SettingsClose::Cancelled;
};

// Creates the window with `parent` (the main window) as its parent, runs its opening and
// shows it modally; returns when it has been closed and destroyed. Called from the menu
// "设置(&S)" -> "选项(&O)" and toolbar button 6. When called from a handler nested inside a
// move, the move waits here; the values reloaded at opening or by Apply act from its next
// step. Returns how the window was left.
// `openPortTest`, when given, opens the port test window from the button "端口测试…".
SettingsClose openSettingsWindow(QWidget* parent, SettingsStore& store, PortSettings& settings,
                                 std::function<void(QWidget* over)> openPortTest = {});

}  // namespace vorlath
