// The main window's form: every control of the client area with its form name, text and
// form geometry, the panels behind them, and the layout that follows a change of size.
#pragma once

#include <QRect>
#include <array>
#include <memory>

#include "core/machine/machine_state.h"
#include "ui/main_window/toolbar_button_id.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QToolBar;
class QWidget;

namespace vorlath {

class ApproachOverlay;
class CanvasWidget;
class RawLineEdit;
class ReadoutPanel;
class ToolpathView;
class ZIndicator;

// Built once into `client` (the window's central widget). Positions inside a group box are
// relative to the group box. Holds no state of its own: the controls show what the
// controller and the panels' models hold.
struct MainWindowForm {
    MainWindowForm(QWidget* client, const MachineState& machine);
    ~MainWindowForm();
    MainWindowForm(const MainWindowForm&) = delete;
    MainWindowForm& operator=(const MainWindowForm&) = delete;

    // The steps that follow a change of the client area's size; each size reads the sizes
    // set before it, so the order matters.
    void layout();

    QWidget* client = nullptr;
    QToolBar* toolbar = nullptr;                                 // 工具条1
    std::array<QAction*, kToolbarButtonCount> toolbarActions{};  // null for the separators
    QPushButton* supportButton = nullptr;                        // 按钮9
    QGroupBox* viewGroup = nullptr;                              // 分组框1
    QGroupBox* readoutGroup = nullptr;                           // 分组框2
    QGroupBox* controlGroup = nullptr;                           // 分组框3
    QGroupBox* programGroup = nullptr;                           // 分组框4
    QStatusBar* statusBar = nullptr;                             // 状态条1
    CanvasWidget* canvas = nullptr;                              // 画板1
    QScrollBar* horizontalBar = nullptr;                         // 横向滚动条1
    QScrollBar* verticalBar = nullptr;                           // 纵向滚动条1
    QLabel* zoomLabel = nullptr;                                 // 标签7
    QSlider* zoomSlider = nullptr;                               // 滑块条2
    RawLineEdit* entryBox = nullptr;                             // 编辑框2
    RawLineEdit* lineNumberBox = nullptr;                        // 编辑框1
    RawLineEdit* fileNameBox = nullptr;                          // 编辑框7
    QLineEdit* scaleBox = nullptr;                               // 编辑框8
    QComboBox* jogDistanceBox = nullptr;                         // 组合框1
    QCheckBox* keyboardSwitch = nullptr;                         // 选择框1
    QPushButton* startButton = nullptr;                          // 按钮7
    QPushButton* stopButton = nullptr;                           // 按钮8
    QPushButton* originButton = nullptr;                         // 按钮10
    QPushButton* zeroButton = nullptr;                           // 按钮11
    QPushButton* emergencyButton = nullptr;                      // 急停
    QPushButton* pauseButton = nullptr;                          // 暂停 / 继续
    ApproachOverlay* approach = nullptr;                         // over the canvas
    std::array<QPushButton*, 6> jogButtons{};  // 按钮1..按钮6, in the order of kJogButtons

    std::unique_ptr<ToolpathView> view;
    std::unique_ptr<ZIndicator> zIndicator;
    std::unique_ptr<ReadoutPanel> readouts;

private:
    void buildToolbar();
    void buildToolPathGroup(const MachineState& machine);
    void buildReadoutGroup();
    void buildControlGroup();
    void buildProgramGroup();
};

}  // namespace vorlath
