// The animation box 动画框1 and its one sprite.
#include "ui/view/animation_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace vorlath {

// All frames are drawn once here. The timer is only connected, so nothing animates until the first
// showSprite.
AnimationBox::AnimationBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("动画框1"));
    setGeometry(29, 8, 20, 384);
    for (int i = 0; i < kSpindleFrameCount; ++i) frames_[i] = drawSpindleFrame(i);
    connect(&animation_, &QTimer::timeout, this, &AnimationBox::advanceFrame);
}

void AnimationBox::showSprite(QPoint topLeft) {
    hasSprite_ = true;
    spritePosition_ = topLeft;
    update(spriteRect());
    // Started only if idle, so a repeated showSprite keeps the running cadence instead of
    // restarting it.
    if (!animation_.isActive()) animation_.start(kSpindleFrameIntervalMs);
}

void AnimationBox::moveSprite(QPoint topLeft) {
    if (!hasSprite_ || topLeft == spritePosition_) return;
    // The old rectangle is invalidated before the move and the new one after, so the trail is
    // erased and the new spot drawn.
    update(spriteRect());
    spritePosition_ = topLeft;
    update(spriteRect());
}

void AnimationBox::advanceFrame() {
    // Wraps 0, 1, 2, 0.
    frame_ = (frame_ + 1) % kSpindleFrameCount;
    update(spriteRect());
}

QRect AnimationBox::spriteRect() const {
    return QRect(spritePosition_, QSize(kSpindleWidth, kSpindleHeight));
}

void AnimationBox::paintEvent(QPaintEvent* event) {
    // Repaints that miss the sprite's rectangle skip drawing altogether.
    if (!hasSprite_ || !event->rect().intersects(spriteRect())) return;
    QPainter painter(this);
    painter.drawImage(spritePosition_, frames_[frame_]);
}

}  // namespace vorlath
