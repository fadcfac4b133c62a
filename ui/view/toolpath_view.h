// The tool-path view: the retained canvas image of 画板1, the path dots and the crosshair.
#pragma once

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QSlider>
#include <QString>
#include <cstdint>

#include "core/machine/machine_state.h"

namespace vorlath {

class CanvasWidget;

// Packed colours: red in the lowest byte, then green, then blue.
inline constexpr int32_t kWhitePacked = 0xFFFFFF;
inline constexpr int32_t kSilverPacked = 0xC0C0C0;  // crosshair pen
inline constexpr int32_t kBluePacked = 16711680;    // dot while the Z step counter is above 0
inline constexpr int32_t kRedPacked = 255;          // dot while the Z step counter is below 0
inline constexpr int32_t kGreenPacked = 65280;      // dot while the Z step counter is 0

// The zoom slider 滑块条2 runs from 1 to 150 (per cent of one pixel per step).
inline constexpr int kZoomMinimum = 1;
inline constexpr int kZoomMaximum = 150;

// The zoom as the toolbar, the wheel and Fit set it, in thousandths of one pixel per step
// (per mille, 100 = 10 %). Its rungs: 0.1 % to 1 % by 0.1, on to 10 % by 0.5, on to 150 %
// by 1. A small part on a machine of many steps per mm fits the canvas only somewhere
// between 1 % and 10 %, where whole per cents are too coarse. The slider keeps whole per
// cents and shows the nearest one.
inline constexpr int kZoomMinimumPermille = 1;
inline constexpr int kZoomMaximumPermille = 1500;

// The next rung above (direction +1) or below (-1) `permille`, within the range; a zoom
// between rungs goes to the nearest rung in that direction.
int zoomStepPermille(int permille, int direction);
// The stored ratio of a rung; for whole per cents exactly that of the slider
// (float(percent * 0.01)).
float displayRatioOfPermille(int permille);

// Form size of the canvas 画板1 before the first layout pass.
inline constexpr int kCanvasFormWidth = 544;
inline constexpr int kCanvasFormHeight = 368;

// A packed colour as a QRgb (0xffRRGGBB).
constexpr uint32_t packedToRgb(int32_t packed) {
    const auto p = static_cast<uint32_t>(packed);
    return 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// The view record. Canvas pixels: x to the right from the left edge, y down from the top.
struct ToolpathViewState {
    int32_t crosshairX = 0;     // canvas x of the crosshair drawn last; 0 after every clear
    int32_t crosshairY = 0;     // canvas y of the crosshair drawn last; 0 after every clear
    float displayRatio = 0.0f;  // canvas pixels per motor step, X and Y alike
    int32_t viewOriginX = 0;    // canvas column of machine X = 0
    int32_t viewOriginY = 0;    // pixels from the canvas's bottom edge up to machine Y = 0
    int32_t dotColour = 0;      // packed colour of the last path dot
};

// "显示比例:" + percent + "%", percent = roundHalfEven(ratio * 100, 1) computed in double
// from the stored float; a whole percent is written without a decimal point ("25").
QString zoomLabelText(float displayRatio);

// Draws the path incrementally into a QImage (Format_RGB32) and nothing else: no path is
// stored, so every zoom, pan or layout clears the drawing. The canvas widget repaints from
// the image at screen rate (see CanvasWidget); plotToolPosition never touches a widget.
//
// Hosting (by the main window): construct with the machine record, create the CanvasWidget
// on it inside 分组框1, then bindControls() with the zoom slider 滑块条2, the zoom label
// 标签7 and the scroll bars 横向滚动条1 / 纵向滚动条1. bindControls connects the operator's
// actions on those controls to applyZoom / panHorizontal / panVertical; programmatic
// setValue on them (e.g. by the layout pass) triggers nothing. The host connects nothing
// else to them.
class ToolpathView : public QObject {
    Q_OBJECT
public:
    explicit ToolpathView(const MachineState& machine,
                          QSize canvasSize = QSize(kCanvasFormWidth, kCanvasFormHeight),
                          QObject* parent = nullptr);
    ~ToolpathView() override;

    ToolpathViewState& state() { return state_; }
    const ToolpathViewState& state() const { return state_; }
    const QImage& image() const { return image_; }
    int canvasWidth() const { return image_.width(); }

    void bindControls(QSlider* zoomSlider, QLabel* zoomLabel, QScrollBar* horizontal,
                      QScrollBar* vertical);

    // StepDisplay half for X and Y steps, called in the low phase of every step pulse:
    // takes the previous crosshair off, draws the new one at the tool's pixel and sets the
    // path dot there in the colour of the Z step counter. Pixel work only; no allocation.
    // The window replays the motion thread's plot records through the second form; the
    // first reads the position from the machine record (single-threaded callers only).
    void plotToolPosition();
    void plotToolPosition(int32_t xSteps, int32_t ySteps, int32_t zSteps);

    // Canvas to its background colour and the crosshair forgotten (0, 0). Origin, ratio
    // and the Z indicator stay.
    void clear();

    // The canvas alone to its background colour, the crosshair position kept: the next
    // plot's erase pass then leaves the old crosshair as a black cross (menu "刷新(&R)").
    void clearCanvas();

    // displayRatio = sliderPosition * 0.01 (as float), zoom label text, clear().
    void applyZoom(int sliderPosition);
    // Toolbar 放大 / 缩小: one rung of the zoom (see kZoomMinimumPermille) and the canvas
    // cleared once; at the bound nothing happens. Needs the bound zoom slider.
    void zoomIn();
    void zoomOut();
    // The zoom at rung `permille` (clamped): ratio, label, the slider at the nearest whole
    // per cent (no signal), clear().
    void applyZoomPermille(int permille);
    // The zoom of the moment in per mille, rounded.
    int zoomPermille() const;

    // The mouse wheel over the canvas: `notches` (positive: in) of about a quarter each,
    // on the rungs, about the canvas point `at`: the machine point under it stays there.
    void wheelZoom(QPoint at, int notches);
    // Dragging the canvas: the drawing's origin moves with the mouse by (dx, dy) pixels
    // (y down), the scroll bars follow as far as their range goes, the canvas is cleared.
    void panBy(int dx, int dy);

    // Zoom slider at `sliderPosition` (1..150) and the origin at (originX, originY), the
    // scroll bars at the positions that pan there (as near as their range allows), then
    // applyZoom: the label follows and the canvas is cleared. Used by Fit.
    void showAt(int sliderPosition, int32_t originX, int32_t originY);
    // The same at the zoom rung `permille`.
    void showAtPermille(int permille, int32_t originX, int32_t originY);

    // Canvas cleared, origin = truncate(size / 2 + (position - maximum / 2)), crosshair
    // forgotten.
    void panHorizontal(int position, int maximum);
    void panVertical(int position, int maximum);

    // Origin to the canvas centre, then clear(). Called by the layout pass after it has
    // resized the canvas widget.
    void recentre();

    // The image takes the new size, blank. Called by the canvas widget's resize; the
    // layout pass's recentre() follows.
    void resizeCanvas(QSize size);

    // Skipping the erase and redraw of a crosshair whose pixel did not change is exact
    // (the pair restores every pixel it touches), and so is skipping a line that stays
    // where it is; on by default. Off only to prove that against the full redraw.
    void setSkipUnchangedCrosshair(bool skip) { skipUnchanged_ = skip; }

    // The strips changed since the last call (columns span x0..x1 over the full height,
    // rows span y0..y1 over the full width); false when nothing changed. Used by the
    // canvas widget's frame timer.
    bool takeDirty(QRect& columns, QRect& rows);

signals:
    // The drawing has just been wiped (clear, clearCanvas): plot records of steps made
    // before this moment must not be drawn into the new one.
    void cleared();

private:
    friend class CanvasWidget;
    void attachCanvas(CanvasWidget* canvas);
    void detachCanvas(CanvasWidget* canvas);
    void moveCrosshair(int32_t x, int32_t y);
    // One crosshair pass with raster op pen AND NOT destination: column x over rows
    // 0..h-1 and row y over columns 0..w-1, so (x, y) is combined twice. Pixels outside
    // the canvas are skipped.
    void crosshairPass(int32_t colour, int32_t x, int32_t y);
    void columnPass(int32_t colour, int32_t x);
    void columnPair(int32_t first, int32_t x0, int32_t second, int32_t x1);
    void rowPass(int32_t colour, int32_t y);
    void combinePixel(int32_t colour, int32_t x, int32_t y);
    void syncCanvasSize();
    void markColumn(int32_t x);
    void markRow(int32_t y);
    void markAll();
    // The scroll bars at the positions whose pan gives the origin of the moment (no signal).
    void placeScrollBars();
    void onZoomAction();
    void onHorizontalAction();
    void onVerticalAction();

    const MachineState& machine_;
    ToolpathViewState state_{};
    QImage image_;
    static constexpr int32_t kBackgroundColour = kWhitePacked;
    // The silver crosshair of the last plot stands at (drawnX_, drawnY_) and no other
    // pass or clear has touched the canvas since: the condition for skipping a redraw.
    bool crosshairOnCanvas_ = false;
    int32_t drawnX_ = 0, drawnY_ = 0;
    bool skipUnchanged_ = true;
    // Dirty strips since the last frame; x0 > x1 (y0 > y1) means none.
    int32_t dirtyX0_ = 1, dirtyX1_ = 0, dirtyY0_ = 1, dirtyY1_ = 0;
    CanvasWidget* canvas_ = nullptr;
    QPointer<QSlider> zoomSlider_;
    QPointer<QLabel> zoomLabel_;
    QPointer<QScrollBar> horizontal_;
    QPointer<QScrollBar> vertical_;
};

}  // namespace vorlath
