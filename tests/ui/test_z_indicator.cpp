// Z indicator: slider positions, sprite placement, the frame-paced widget writes.
#include <QApplication>
#include <QSlider>
#include <QTest>

#include "ui/view/animation_box.h"
#include "ui/view/spindle_sprite.h"
#include "ui/view/z_indicator.h"

using namespace vorlath;

// Each slot builds its own parent widget and ZIndicator, so no state carries from one test to the
// next.
class TestZIndicator : public QObject {
    Q_OBJECT
private slots:
    void formStateBeforeStartUp();
    void createSpritePlacesItAboveHalfTheMaximum();
    void zPositionsFollowTheWholeMillimetres_data();
    void zPositionsFollowTheWholeMillimetres();
    void spriteMovesNeedTheSprite();
    void fitToHeightShowsZeroUntilTheNextZStep();
    void stepWritesReachTheWidgetsAtTheNextFrame();
    void positionsOutsideTheRangeStayDefined();
    void spindleSpriteHasThreeDistinctFramesAndAnimates();
};

// Checks the widgets as the form leaves them before any layout pass: range 1..100 with the slider
// in the middle at 50, and no sprite yet.
void TestZIndicator::formStateBeforeStartUp() {
    QWidget group;
    ZIndicator z(&group);
    QSlider* slider = group.findChild<QSlider*>(QStringLiteral("滑块条1"));
    QCOMPARE(slider, z.slider());
    QCOMPARE(slider->orientation(), Qt::Vertical);
    QVERIFY(!slider->isEnabled());
    QVERIFY(slider->invertedAppearance());  // position 1 at the top
    QCOMPARE(slider->minimum(), 1);
    QCOMPARE(slider->maximum(), 100);
    QCOMPARE(slider->value(), 50);
    QCOMPARE(slider->geometry(), QRect(3, 8, 20, 384));
    AnimationBox* box = group.findChild<AnimationBox*>(QStringLiteral("动画框1"));
    QCOMPARE(box, z.animationBox());
    QCOMPARE(box->geometry(), QRect(29, 8, 20, 384));
    // A zero handle stands for no sprite; the later tests show sprite moves are ignored while it
    // stays 0.
    QCOMPARE(z.spriteHandle(), 0);
    QVERIFY(!box->hasSprite());
}

void TestZIndicator::createSpritePlacesItAboveHalfTheMaximum() {
    QWidget group;
    ZIndicator z(&group);
    z.createSprite();  // form maximum 100: y = 50 - 32
    QVERIFY(z.spriteHandle() != 0);
    QCOMPARE(z.spritePosition(), QPoint(0, 18));
    QVERIFY(z.animationBox()->hasSprite());
    QCOMPARE(z.animationBox()->spritePosition(), QPoint(0, 18));

    // A second indicator on the same parent, laid out first: maximum 376 puts the middle at 188,
    // and the 32-pixel sprite sits with its bottom there, at 156.
    ZIndicator laidOut(&group);
    laidOut.fitToHeight(376);
    laidOut.createSprite();
    QCOMPARE(laidOut.spritePosition(), QPoint(0, 188 - 32));
}

void TestZIndicator::zPositionsFollowTheWholeMillimetres_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<double>("zMm");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("spriteY");
    // The slider position is half the maximum minus Z rounded to whole millimetres, and halves go
    // to the even millimetre in these rows (2.5 to 2, 3.5 to 4). With maximum 368 that is 184 - 2
    // = 182. In every row the sprite's y is 32 less than the slider position.
    QTest::newRow("2.5 rounds to 2") << 368 << 2.5 << 182 << 150;
    QTest::newRow("3.5 rounds to 4") << 368 << 3.5 << 180 << 148;
    QTest::newRow("-1.2 rounds to -1") << 368 << -1.2 << 185 << 153;
    QTest::newRow("10 mm up") << 368 << 10.0 << 174 << 142;
    QTest::newRow("zero") << 368 << 0.0 << 184 << 152;
    // 367 / 2 = 183.5 truncates to 183, and -0.4 rounds to 0, so the next row stays at 183 too.
    QTest::newRow("odd maximum: 183.5 truncates") << 367 << 0.0 << 183 << 151;
    QTest::newRow("odd maximum, below zero") << 367 << -0.4 << 183 << 151;
    // In these two rows the model keeps -16 and 484 as computed; only the widget's value, checked
    // after flush, is held to 1..maximum.
    QTest::newRow("200 mm, outside the range") << 368 << 200.0 << -16 << -48;
    QTest::newRow("-300 mm, beyond the maximum") << 368 << -300.0 << 484 << 452;
}

void TestZIndicator::zPositionsFollowTheWholeMillimetres() {
    QFETCH(int, maximum);
    QFETCH(double, zMm);
    QFETCH(int, slider);
    QFETCH(int, spriteY);
    QWidget group;
    ZIndicator z(&group);
    z.createSprite();
    z.fitToHeight(maximum);
    z.setSlider(zMm);
    z.moveSprite(zMm);
    QCOMPARE(z.sliderMaximum(), maximum);
    // sliderPosition and spritePosition read the model, which setSlider and moveSprite update at
    // once; the widgets are compared only after flush.
    QCOMPARE(z.sliderPosition(), slider);
    QCOMPARE(z.spritePosition(), QPoint(0, spriteY));
    z.flush();
    QCOMPARE(z.animationBox()->spritePosition(), QPoint(0, spriteY));
    // The slider widget clamps to its own range, so 484 shows as 368 and -16 as 1.
    QCOMPARE(z.slider()->value(), std::clamp(slider, 1, maximum));
}

void TestZIndicator::spriteMovesNeedTheSprite() {
    QWidget group;
    ZIndicator z(&group);
    // Without createSprite the handle stays 0, so moveSprite and flush leave the model at (0, 0)
    // and the box without a sprite.
    z.fitToHeight(368);  // a layout pass before createSprite
    z.moveSprite(10.0);
    z.flush();
    QCOMPARE(z.spriteHandle(), 0);
    QCOMPARE(z.spritePosition(), QPoint(0, 0));
    QVERIFY(!z.animationBox()->hasSprite());
    z.setSlider(10.0);  // the slider does not depend on the sprite
    // 184 - 10 = 174 for maximum 368.
    QCOMPARE(z.sliderPosition(), 174);
}

void TestZIndicator::fitToHeightShowsZeroUntilTheNextZStep() {
    QWidget group;
    ZIndicator z(&group);
    z.createSprite();
    z.setSlider(25.0);
    z.moveSprite(25.0);
    // fitToHeight re-centres both widgets and drops the 25 mm shown before: value 188 and sprite
    // 156 for height 376.
    z.fitToHeight(376);
    QCOMPARE(z.animationBox()->height(), 376);
    QCOMPARE(z.animationBox()->width(), 20);
    QCOMPARE(z.slider()->minimum(), 1);
    QCOMPARE(z.slider()->maximum(), 376);
    QCOMPARE(z.slider()->value(), 188);
    QCOMPARE(z.slider()->tickInterval(), 5);
    QCOMPARE(z.animationBox()->spritePosition(), QPoint(0, 156));
    // The next Z write uses the new middle: 188 - 25 = 163.
    z.setSlider(25.0);
    QCOMPARE(z.sliderPosition(), 163);
}

// Z steps write the model only; the widgets follow on the frame timer, so a step never
// waits on a slider repaint.
void TestZIndicator::stepWritesReachTheWidgetsAtTheNextFrame() {
    QWidget group;
    ZIndicator z(&group);
    z.createSprite();
    z.fitToHeight(368);
    // One hundred 0.1 mm steps reach 10 mm; none of them writes the widgets directly.
    for (int step = 1; step <= 100; ++step) {
        z.setSlider(step * 0.1);
        z.moveSprite(step * 0.1);
    }
    // Right after the loop the widgets still show Z = 0 (184, sprite 152); QTRY_COMPARE then runs
    // the event loop until the frame timer writes 174 and 142.
    QCOMPARE(z.slider()->value(), 184);
    QCOMPARE(z.animationBox()->spritePosition(), QPoint(0, 152));
    QTRY_COMPARE(z.slider()->value(), 174);
    QTRY_COMPARE(z.animationBox()->spritePosition(), QPoint(0, 142));
}

void TestZIndicator::positionsOutsideTheRangeStayDefined() {
    QWidget group;
    ZIndicator z(&group);
    z.createSprite();
    group.resize(60, 420);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    // Form range 1..100 (middle 50), sprite 32 high. The model keeps the unchecked
    // position and the slider clamps it to its range; a value beyond the 64-bit range, and
    // NaN, truncate to 0 (the top).
    const struct {
        double zMm;
        int32_t model;
        int slider;
        int spriteY;
    } cases[] = {
        {1e6, 50 - 1000000, 1, 50 - 32 - 1000000},
        {-1e6, 50 + 1000000, 100, 50 - 32 + 1000000},
        {1e300, 0, 1, 0},
        {-1e300, 0, 1, 0},
        {std::nan(""), 0, 1, 0},
    };
    // Each case writes, flushes and processes events before reading, so the widget values belong
    // to this case alone.
    for (const auto& c : cases) {
        z.setSlider(c.zMm);
        z.moveSprite(c.zMm);
        z.flush();
        QCoreApplication::processEvents();
        // Folding model, slider, sprite and box into one string makes a failing case print its Z
        // and all four values at once.
        const auto shown = [&](int32_t model, int slider, QPoint sprite, QPoint box) {
            return QStringLiteral("Z %1: model %2, slider %3, sprite %4, box %5")
                .arg(c.zMm)
                .arg(model)
                .arg(slider)
                .arg(sprite.y())
                .arg(box.y());
        };
        QCOMPARE(shown(z.sliderPosition(), z.slider()->value(), z.spritePosition(),
                       z.animationBox()->spritePosition()),
                 shown(c.model, c.slider, QPoint(0, c.spriteY), QPoint(0, c.spriteY)));
    }
    z.fitToHeight(-40);  // a window smaller than its fixed parts
    QCOMPARE(z.animationBox()->height(), 0);
    QCOMPARE(z.sliderMaximum(), 0);
    // Maximum 0 gives a middle of 0, so the sprite's top sits 32 pixels above it.
    QCOMPARE(z.spritePosition(), QPoint(0, -32));
    z.fitToHeight(376);  // and back: the minimum is 1 again
    QCOMPARE(z.slider()->minimum(), 1);
    // 376 / 2 = 188, the centre for Z = 0.
    QCOMPARE(z.slider()->value(), 188);
}

void TestZIndicator::spindleSpriteHasThreeDistinctFramesAndAnimates() {
    QWidget group;
    ZIndicator z(&group);
    AnimationBox* box = z.animationBox();
    // Every frame is checked against the next one, and the last against the first, so consecutive
    // frames are distinct.
    for (int i = 0; i < kSpindleFrameCount; ++i) {
        const QImage& frame = box->frameImage(i);
        QCOMPARE(frame.size(), QSize(15, 32));
        QVERIFY2(qAlpha(frame.pixel(7, 31)) == 255, "the cutter tip is the bottom row");
        QCOMPARE(qAlpha(frame.pixel(0, 31)), 0);  // transparent around it
        QVERIFY(frame != box->frameImage((i + 1) % kSpindleFrameCount));
    }
    z.createSprite();
    const int first = box->frameIndex();
    // The frame index must change within 2 s of createSprite, with no Z write in between.
    QTRY_VERIFY_WITH_TIMEOUT(box->frameIndex() != first, 2000);
}

QTEST_MAIN(TestZIndicator)
#include "test_z_indicator.moc"
