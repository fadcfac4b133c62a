// The Z indicator: the display-only slider 滑块条1 and the spindle sprite in 动画框1.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSlider>
#include <cstdint>

#include "ui/view/animation_box.h"

namespace vorlath {

// Shows Z in whole millimetres twice: as the position of 滑块条1 (one unit per mm, Z = 0
// at half the maximum, higher Z nearer the top) and as the height of the spindle sprite
// (one pixel per mm; at Z = 0 its lower edge is level with the slider's thumb).
//
// setSlider and moveSprite run inside the step loop: they only store the model values;
// a frame timer (~60 Hz) pushes them to the widgets. Positions are stored unchecked, as
// computed; the slider widget shows a position outside its range at the nearer end, and
// a sprite outside the box is simply not visible. createSprite and fitToHeight run from
// handlers and update the widgets at once.
//
// Hosting (by the main window): construct with the group 分组框1 as parent; the slider
// and the box are created there with their form names and geometry. The layout pass
// sets the slider's height itself and then calls fitToHeight(canvas height).
class ZIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickInterval = 5;  // slider units (mm) between tick marks
    static constexpr int kSpriteHeight = 32;

    explicit ZIndicator(QWidget* group, QObject* parent = nullptr);
    ~ZIndicator() override;

    QSlider* slider() const { return slider_; }
    AnimationBox* animationBox() const { return box_; }

    // Model values: what the widgets show once the next frame has been pushed.
    int32_t spriteHandle() const { return spriteHandle_; }  // 0 until createSprite
    int32_t sliderMaximum() const { return sliderMaximum_; }
    int32_t sliderPosition() const { return sliderPosition_; }  // unchecked, may lie outside
    QPoint spritePosition() const { return spritePosition_; }

    // Creates the sprite at (0, truncate(maximum / 2 - 32)); its handle becomes non-zero.
    void createSprite();
    // StepDisplay half for Z steps (zMm = position[Z] * stepSizeMm[Z]).
    void setSlider(double zMm);   // position = truncate(maximum / 2 - roundHalfEven(zMm, 0))
    void moveSprite(double zMm);  // y = truncate(maximum / 2 - 32 - roundHalfEven(zMm, 0))
    // Layout pass: box height, slider maximum = box height, position = maximum / 2, tick
    // interval 5, sprite to the Z = 0 level. Shows Z = 0 until the next Z step.
    void fitToHeight(int32_t height);

    // Pushes the model to the widgets now; the frame timer calls it.
    void flush();

private:
    void placeSprite(int32_t y);

    QPointer<QSlider> slider_;
    QPointer<AnimationBox> box_;
    int32_t spriteHandle_ = 0;
    int32_t sliderMaximum_ = 100;  // form range 1..100, position 50
    int32_t sliderPosition_ = 50;
    QPoint spritePosition_;
    bool pending_ = false;  // model changed since the last flush
};

}  // namespace vorlath
