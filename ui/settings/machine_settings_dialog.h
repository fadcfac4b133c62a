// MachineSettingsDialog: the second page of the port settings, "机床设置", for the settings
// of the machine's features beyond the fifteen (ramps, switches and outputs, pauses). Each
// feature shows its fields on a tab of its own.
//
// Opening has the settings store reload CNC.ini and shows what it holds; 保存 has the
// store write the fields' values as the keys after the fifteen (extra_keys.h) and closes
// (without port settings in the file yet, the port settings window's fifteen go with them,
// or nothing is written: SettingsStore::saveFeatures);
// 取消, Escape and the frame change nothing. As with the fifteen, a saved value goes into
// force with 应用 in the port settings window. A tab that finds a value no machine can use
// keeps the window open and says why.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "settings/settings_store.h"

class QLabel;
class QTabWidget;

namespace vorlath {

// One tab: the fields of one feature.
class MachineSettingsPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The tab's caption.
    virtual QString title() const = 0;
    // Fills the fields from `settings`.
    virtual void showSettings(const PortSettings& settings) = 0;
    // Puts the fields' values into `settings`. Empty when they were taken; otherwise what
    // is wrong with them, in the operator's words (nothing is saved then).
    virtual QString storeSettings(PortSettings& settings) const = 0;
};

using MachineSettingsPageFactory = MachineSettingsPage* (*)(QWidget* parent);

// The fifteen texts as the port settings window holds them (SettingsDialog::savedTexts).
using PortTextsSource = std::function<std::array<std::string, kSettingsKeyCount>()>;

// The tabs of the application's window, in order (machine_settings_pages.cpp).
std::span<const MachineSettingsPageFactory> machineSettingsPages();

class MachineSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // `store` is the controller's settings store and must outlive the window.
    MachineSettingsDialog(SettingsStore& store, std::span<const MachineSettingsPageFactory> pages,
                          QWidget* parent);
    // Where a save finds the fifteen when the file has no port settings yet; none: such a
    // save is refused.
    void setPortTexts(PortTextsSource portTexts) { portTexts_ = std::move(portTexts); }

    // Reloads CNC.ini into the fields of every tab.
    void showMachineSettings();
    // 保存: takes every tab's fields and writes them; closes when written.
    void saveMachineSettings();

    QTabWidget* tabs() const { return tabs_; }
    MachineSettingsPage* page(int i) const;
    // What the window says about the last refused or failed save; empty: nothing.
    QString noteText() const;
    bool saved() const { return saved_; }
    // The save wrote the port settings window's fifteen too.
    bool wrotePortSettings() const { return wrotePortSettings_; }

private:
    SettingsStore& store_;
    PortSettings loaded_{};  // the file's values at the opening: keys no tab shows stay as read
    QTabWidget* tabs_ = nullptr;
    QLabel* note_ = nullptr;
    PortTextsSource portTexts_;
    bool saved_ = false;
    bool wrotePortSettings_ = false;
};

// How the machine settings window was left.
enum class MachineSettingsClose {
    Cancelled,
    Saved,                  // the keys after the fifteen were written
    SavedWithPortSettings,  // and the port settings window's fifteen with them
};

// Opens the window modally over `parent`; `portTexts` as for setPortTexts.
MachineSettingsClose openMachineSettingsWindow(QWidget* parent, SettingsStore& store,
                                               PortTextsSource portTexts = {});

}  // namespace vorlath
