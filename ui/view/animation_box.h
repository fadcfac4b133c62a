// The animation box 动画框1: hosts the animated Z sprite.
#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>

#include "ui/view/spindle_sprite.h"

namespace vorlath {

// Shows at most one sprite, placed by its top-left corner in box coordinates; a position
// outside the box is kept and simply shows nothing (or the part that overlaps the box).
// While the sprite exists its frames advance every 0.33 s.
class AnimationBox : public QWidget {
    Q_OBJECT
public:
    // Object name 动画框1, form geometry (29, 8), 20 x 384 inside the parent group.
    explicit AnimationBox(QWidget* parent = nullptr);

    void showSprite(QPoint topLeft);  // creates the sprite (once) and places it
    void moveSprite(QPoint topLeft);  // ignored before showSprite
    bool hasSprite() const { return hasSprite_; }
    QPoint spritePosition() const { return spritePosition_; }
    int frameIndex() const { return frame_; }
    const QImage& frameImage(int frame) const { return frames_.at(frame); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advanceFrame();
    QRect spriteRect() const;

    std::array<QImage, kSpindleFrameCount> frames_;
    QTimer animation_;
    bool hasSprite_ = false;
    QPoint spritePosition_;
    int frame_ = 0;
};

}  // namespace vorlath
