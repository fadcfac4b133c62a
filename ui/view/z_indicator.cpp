// The Z indicator: slider and sprite positions from the Z height in millimetres.
#include "ui/view/z_indicator.h"

#include <QSlider>
#include <QWidget>
#include <algorithm>

#include "core/numbers.h"
#include "ui/main_window/frame_clock.h"
#include "ui/view/animation_box.h"

namespace vorlath {

namespace {

constexpr int32_t kSpriteHandle = 1;  // the one sprite the box hosts
constexpr int32_t kSliderMinimum = 1;

double wholeMillimetres(double zMm) { return roundHalfEven(zMm, 0); }

}  // namespace

ZIndicator::ZIndicator(QWidget* group, QObject* parent) : QObject(parent) {
    slider_ = new QSlider(Qt::Vertical, group);
    slider_->setObjectName(QStringLiteral("滑块条1"));
    slider_->setGeometry(3, 8, 20, 384);
    slider_->setRange(kSliderMinimum, sliderMaximum_);
    slider_->setValue(sliderPosition_);
    slider_->setInvertedAppearance(true);  // position 1 at the top: higher Z, higher thumb
    slider_->setTickPosition(QSlider::TicksRight);
    slider_->setEnabled(false);  // display only
    box_ = new AnimationBox(group);
    connect(&FrameClock::shared(), &FrameClock::tick, this, &ZIndicator::flush);
}

ZIndicator::~ZIndicator() = default;

void ZIndicator::createSprite() {
    spriteHandle_ = kSpriteHandle;
    spritePosition_ = QPoint(0, truncateToInt32(sliderMaximum_ / 2.0 - kSpriteHeight));
    if (box_ != nullptr) box_->showSprite(spritePosition_);
}

void ZIndicator::setSlider(double zMm) {
    sliderPosition_ = truncateToInt32(sliderMaximum_ / 2.0 - wholeMillimetres(zMm));
    pending_ = true;
}

void ZIndicator::moveSprite(double zMm) {
    placeSprite(truncateToInt32(sliderMaximum_ / 2.0 - kSpriteHeight - wholeMillimetres(zMm)));
}

void ZIndicator::placeSprite(int32_t y) {
    if (spriteHandle_ == 0) return;  // no sprite yet: a layout pass may come first
    spritePosition_ = QPoint(0, y);
    pending_ = true;
}

void ZIndicator::fitToHeight(int32_t height) {
    if (box_ != nullptr) {
        // A client area smaller than the window's fixed parts gives a negative canvas
        // height; the box and the slider's range stop at 0 instead.
        box_->resize(box_->width(), std::max(0, height));
        sliderMaximum_ = box_->height();
    } else {
        sliderMaximum_ = std::max(0, height);
    }
    sliderPosition_ = truncateToInt32(sliderMaximum_ / 2.0);
    if (slider_ != nullptr) slider_->setTickInterval(kTickInterval);
    placeSprite(truncateToInt32(static_cast<double>(sliderPosition_) - kSpriteHeight));
    pending_ = true;
    flush();
}

void ZIndicator::flush() {
    if (!pending_) return;
    pending_ = false;
    if (slider_ != nullptr) {
        // The minimum keeps its form value 1 unless the maximum falls below it.
        slider_->setRange(std::min(kSliderMinimum, sliderMaximum_), sliderMaximum_);
        slider_->setValue(sliderPosition_);  // clamped by the widget, not in the model
    }
    if (box_ != nullptr && spriteHandle_ != 0) box_->moveSprite(spritePosition_);
}

}  // namespace vorlath
