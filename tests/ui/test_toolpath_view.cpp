// Tool-path view: pixels of the plot, crosshair and clears; zoom, pan, recentre; the canvas.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <random>

#include "ui/main_window/frame_clock.h"
#include "ui/view/animation_box.h"
#include "ui/view/canvas_widget.h"
#include "ui/view/toolpath_view.h"
#include "ui/view/z_indicator.h"

using namespace vorlath;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kRed = qRgb(255, 0, 0);

QRgb at(const ToolpathView& view, int x, int y) { return view.image().pixel(x, y); }

QImage blank(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// The view as the start-up leaves it on the form canvas (544 x 368): ratio 0.1 and the
// origin at the canvas centre.
struct Plotter {
    MachineState machine;
    ToolpathView view{machine, QSize(544, 368)};

    Plotter() {
        view.state().displayRatio = 0.1f;
        view.state().viewOriginX = 272;
        view.state().viewOriginY = 184;
    }
    void plot(int32_t x, int32_t y, int32_t z = 0) {
        machine.position[0] = x;
        machine.position[1] = y;
        machine.position[2] = z;
        view.plotToolPosition();
    }
};

// Records the region of every paint event of a widget.
class PaintSpy : public QObject {
public:
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

}  // namespace

class TestToolpathView : public QObject {
    Q_OBJECT
private slots:
    void packedColoursConvertWithRedInTheLowestByte();
    void mapsStepsToPixelsWithTheStoredRatio_data();
    void mapsStepsToPixelsWithTheStoredRatio();
    void dotColourFollowsTheZStepCounter_data();
    void dotColourFollowsTheZStepCounter();
    void firstPlotAfterClearBlackensLeftColumnAndTopRow();
    void canvasOnlyClearLeavesTheOldCrosshairBlack();
    void centreDotSurvivesTheCrosshairsMove();
    void partlyOrWhollyOutsideDrawsOnlyWhatCrosses_data();
    void partlyOrWhollyOutsideDrawsOnlyWhatCrosses();
    void skippingAnUnchangedCrosshairIsExact();
    void dirtyStripsCoverEveryChangedPixel();
    void zoomLabelShowsThePercent_data();
    void zoomLabelShowsThePercent();
    void zoomLabelMatchesEverySliderPosition();
    void zoomInFromTenGivesElevenAndABlankCanvas();
    void zoomStopsAtTheBounds_data();
    void zoomStopsAtTheBounds();
    void operatorMovesZoomAndPanProgramChangesDoNot();
    void panSetsTheOriginFromPositionAndMaximum_data();
    void panSetsTheOriginFromPositionAndMaximum();
    void recentreCentresAndClears();
    void canvasKeepsItsDrawingAndFollowsItsSize();
    void canvasRepaintsOnlyChangedStripsAtFrameRate();
    void canvasPaintsARegionOfStripsExactly();
    void imageCopiesOutliveTheViewAndItsResizes();
    void layoutPassClearsTheDrawingAndResetsTheIndicator();
};

void TestToolpathView::packedColoursConvertWithRedInTheLowestByte() {
    QCOMPARE(packedToRgb(kGreenPacked), kGreen);
    QCOMPARE(packedToRgb(kBluePacked), kBlue);
    QCOMPARE(packedToRgb(kRedPacked), kRed);
    QCOMPARE(packedToRgb(kSilverPacked), kSilver);
    QCOMPARE(packedToRgb(kWhitePacked), kWhite);
}

void TestToolpathView::mapsStepsToPixelsWithTheStoredRatio_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    // 0.1f lies slightly above 0.1: an exact 0.1 would give 179, 180 and 268.
    QTest::newRow("(100, 50)") << 100 << 50 << 282 << 178;
    QTest::newRow("(100, 40)") << 100 << 40 << 282 << 179;
    QTest::newRow("(-40, 0)") << -40 << 0 << 267 << 184;
    QTest::newRow("origin") << 0 << 0 << 272 << 184;
}

void TestToolpathView::mapsStepsToPixelsWithTheStoredRatio() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, px);
    QFETCH(int, py);
    Plotter p;
    p.plot(x, y);
    QCOMPARE(p.view.state().crosshairX, px);
    QCOMPARE(p.view.state().crosshairY, py);
    QCOMPARE(at(p.view, px, py), kGreen);
    // The new crosshair on white: silver AND NOT white is black, both lines full length.
    QCOMPARE(at(p.view, px, 1), kBlack);
    QCOMPARE(at(p.view, px, 367), kBlack);
    QCOMPARE(at(p.view, 1, py), kBlack);
    QCOMPARE(at(p.view, 543, py), kBlack);
    QCOMPARE(at(p.view, px + 1, py + 1), kWhite);
}

void TestToolpathView::dotColourFollowsTheZStepCounter_data() {
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("packed");
    QTest::addColumn<QRgb>("rgb");
    QTest::newRow("Z counter 0") << 0 << kGreenPacked << kGreen;
    QTest::newRow("one +Z step") << 1 << kBluePacked << kBlue;
    QTest::newRow("one -Z step") << -1 << kRedPacked << kRed;
    QTest::newRow("far below") << -100000 << kRedPacked << kRed;
}

void TestToolpathView::dotColourFollowsTheZStepCounter() {
    QFETCH(int, z);
    QFETCH(int, packed);
    QFETCH(QRgb, rgb);
    Plotter p;
    p.plot(100, 50, z);
    QCOMPARE(p.view.state().dotColour, packed);
    QCOMPARE(at(p.view, 282, 178), rgb);
}

void TestToolpathView::firstPlotAfterClearBlackensLeftColumnAndTopRow() {
    Plotter p;
    p.plot(100, 50);  // (282, 178); the erase pass ran at the remembered (0, 0)
    for (int y = 0; y < 368; ++y) {
        const QRgb expected = y == 0 ? kWhite : (y == 178 ? kSilver : kBlack);
        QCOMPARE(at(p.view, 0, y), expected);
    }
    for (int x = 0; x < 544; ++x) {
        const QRgb expected = x == 0 ? kWhite : (x == 282 ? kSilver : kBlack);
        QCOMPARE(at(p.view, x, 0), expected);
    }
    // The same again after an explicit clear, with the crosshair elsewhere before it.
    p.view.clear();
    QCOMPARE(p.view.state().crosshairX, 0);
    QCOMPARE(p.view.image(), blank(QSize(544, 368)));
    p.plot(-40, 0);
    QCOMPARE(at(p.view, 0, 0), kWhite);
    QCOMPARE(at(p.view, 0, 100), kBlack);
    QCOMPARE(at(p.view, 100, 0), kBlack);
}

void TestToolpathView::canvasOnlyClearLeavesTheOldCrosshairBlack() {
    Plotter p;
    p.plot(100, 50);  // (282, 178)
    p.view.clearCanvas();
    QCOMPARE(p.view.state().crosshairX, 282);
    QCOMPARE(p.view.state().crosshairY, 178);
    QCOMPARE(p.view.image(), blank(QSize(544, 368)));
    p.plot(0, 0);  // (272, 184): the erase pass inverts the forgotten lines on white
    QCOMPARE(at(p.view, 282, 10), kBlack);
    QCOMPARE(at(p.view, 10, 178), kBlack);
    QCOMPARE(at(p.view, 282, 178), kWhite);  // inverted twice
    QCOMPARE(at(p.view, 0, 0), kWhite);      // (0, 0) was not the remembered position
}

void TestToolpathView::centreDotSurvivesTheCrosshairsMove() {
    Plotter p;
    p.plot(100, 50);      // green dot at (282, 178)
    p.plot(200, 100, 1);  // blue dot at (292, 173): A lies on neither new line
    QCOMPARE(at(p.view, 282, 178), kGreen);
    QCOMPARE(at(p.view, 292, 173), kBlue);
    // A dot under a crosshair line shows silver AND NOT c, and NOT(silver AND NOT c)
    // once the line has moved on.
    p.plot(100, 80, 1);  // (282, 175): the new column runs through the green dot
    QCOMPARE(at(p.view, 282, 178), qRgb(192, 0, 192));
    p.plot(300, 80, 1);
    QCOMPARE(at(p.view, 282, 178), qRgb(63, 255, 63));
}

void TestToolpathView::partlyOrWhollyOutsideDrawsOnlyWhatCrosses_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("columnDrawn");
    QTest::addColumn<bool>("rowDrawn");
    QTest::newRow("left of the canvas") << -3000 << 100 << false << true;
    QTest::newRow("right edge, x = w") << 2720 << 100 << false << true;
    QTest::newRow("above the canvas") << 100 << 1850 << true << false;
    QTest::newRow("bottom edge, y = h") << 100 << -1840 << true << false;
    QTest::newRow("wholly outside") << -3000 << 3000 << false << false;
    QTest::newRow("far beyond 32 bits of pixels") << 2147483647 << -2147483647 << false << false;
}

void TestToolpathView::partlyOrWhollyOutsideDrawsOnlyWhatCrosses() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, columnDrawn);
    QFETCH(bool, rowDrawn);
    Plotter p;
    p.view.state().crosshairX = -1;  // the first erase pass then touches nothing
    p.view.state().crosshairY = -1;
    p.plot(0, 0);  // crosshair through the centre (272, 184)
    p.plot(x, y);  // erases it, then draws only what lies on the canvas
    const int px = p.view.state().crosshairX;
    const int py = p.view.state().crosshairY;
    int black = 0;
    for (int yy = 0; yy < 368; ++yy) {
        for (int xx = 0; xx < 544; ++xx) black += at(p.view, xx, yy) == kBlack ? 1 : 0;
    }
    const int expected = (columnDrawn ? 368 : 0) + (rowDrawn ? 544 : 0);
    QCOMPARE(black, expected);
    if (columnDrawn) QCOMPARE(at(p.view, px, 100), kBlack);
    if (rowDrawn) QCOMPARE(at(p.view, 100, py), kBlack);
    QCOMPARE(at(p.view, 272, 184), kGreen);  // the old centre dot survives the erase
}

// A long random walk with clears, canvas-only clears, zooms and pans in between: the view
// that skips the redraw at an unchanged pixel must match the one that always redraws.
void TestToolpathView::skippingAnUnchangedCrosshairIsExact() {
    MachineState machine;
    ToolpathView fast(machine, QSize(96, 64));
    ToolpathView full(machine, QSize(96, 64));
    full.setSkipUnchangedCrosshair(false);
    for (ToolpathView* v : {&fast, &full}) {
        v->state().displayRatio = 0.1f;
        v->state().viewOriginX = 4;  // near the corner, so the walk also leaves the canvas
        v->state().viewOriginY = 6;
    }
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> step(-1, 1);
    std::uniform_int_distribution<int> event(0, 999);
    std::uniform_int_distribution<int> zoom(1, 150);
    int unchanged = 0;
    for (int i = 0; i < 60000; ++i) {
        const int e = event(random);
        if (e == 0) {
            fast.clear();
            full.clear();
        } else if (e == 1) {
            fast.clearCanvas();
            full.clearCanvas();
        } else if (e == 2) {
            const int position = zoom(random);
            fast.applyZoom(position);
            full.applyZoom(position);
        } else if (e == 3) {
            fast.panHorizontal(e * 7 % 200, 200);
            full.panHorizontal(e * 7 % 200, 200);
        }
        machine.position[0] += step(random) * 3;
        machine.position[1] += step(random) * 3;
        machine.position[2] += step(random);
        const int before = fast.state().crosshairX * 100000 + fast.state().crosshairY;
        fast.plotToolPosition();
        full.plotToolPosition();
        if (fast.state().crosshairX * 100000 + fast.state().crosshairY == before) ++unchanged;
        if (i % 97 == 0 || e < 4) {
            QCOMPARE(fast.image(), full.image());
        }
    }
    QCOMPARE(fast.image(), full.image());
    QCOMPARE(fast.state().crosshairX, full.state().crosshairX);
    QCOMPARE(fast.state().dotColour, full.state().dotColour);
    QVERIFY2(unchanged > 10000, "the walk must exercise the skip");
}

// The canvas repaints only the strips the view reports; a changed pixel outside them
// would stay stale on the screen.
void TestToolpathView::dirtyStripsCoverEveryChangedPixel() {
    MachineState machine;
    ToolpathView view(machine, QSize(96, 64));
    view.state().displayRatio = 1.0f;
    view.state().viewOriginX = 48;
    view.state().viewOriginY = 32;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-1, 1);
    QRect columns;
    QRect rows;
    view.takeDirty(columns, rows);
    QImage before = view.image().copy();
    for (int i = 0; i < 4000; ++i) {
        if (i % 500 == 250) view.clearCanvas();
        if (i % 500 == 499) view.clear();
        machine.position[i % 2] += step(random);
        machine.position[2] = step(random);
        view.plotToolPosition();
        const bool dirty = view.takeDirty(columns, rows);
        const QImage& after = view.image();
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y)) continue;
                QVERIFY(dirty);
                QVERIFY2(columns.contains(x, y) || rows.contains(x, y),
                         qPrintable(QStringLiteral("step %1 pixel (%2, %3)").arg(i).arg(x).arg(y)));
            }
        }
        before = after.copy();
    }
}

void TestToolpathView::zoomLabelShowsThePercent_data() {
    QTest::addColumn<float>("ratio");
    QTest::addColumn<QString>("text");
    QTest::newRow("start-up 0.1") << 0.1f << QStringLiteral("显示比例:10%");
    QTest::newRow("0.25") << 0.25f << QStringLiteral("显示比例:25%");
    QTest::newRow("smallest 0.01") << 0.01f << QStringLiteral("显示比例:1%");
    QTest::newRow("largest 1.5") << 1.5f << QStringLiteral("显示比例:150%");
    QTest::newRow("half percent") << 0.125f << QStringLiteral("显示比例:12.5%");
}

void TestToolpathView::zoomLabelShowsThePercent() {
    QFETCH(float, ratio);
    QFETCH(QString, text);
    QCOMPARE(zoomLabelText(ratio), text);
}

void TestToolpathView::zoomLabelMatchesEverySliderPosition() {
    MachineState machine;
    ToolpathView view(machine);
    QLabel label;
    view.bindControls(nullptr, &label, nullptr, nullptr);
    for (int position = kZoomMinimum; position <= kZoomMaximum; ++position) {
        view.applyZoom(position);
        QCOMPARE(view.state().displayRatio, static_cast<float>(position * 0.01));
        QCOMPARE(label.text(), QStringLiteral("显示比例:%1%").arg(position));
    }
}

void TestToolpathView::zoomInFromTenGivesElevenAndABlankCanvas() {
    Plotter p;
    QSlider slider(Qt::Horizontal);
    slider.setRange(1, 150);
    slider.setValue(10);
    QLabel label(QStringLiteral("显示比例:10%"));
    p.view.bindControls(&slider, &label, nullptr, nullptr);
    p.plot(100, 50);
    p.view.zoomIn();
    QCOMPARE(slider.value(), 11);
    QCOMPARE(p.view.state().displayRatio, 0.11f);
    QCOMPARE(label.text(), QStringLiteral("显示比例:11%"));
    QCOMPARE(p.view.image(), blank(QSize(544, 368)));
    QCOMPARE(p.view.state().viewOriginX, 272);
    QCOMPARE(p.view.state().viewOriginY, 184);
    QCOMPARE(p.view.state().crosshairX, 0);
    p.view.zoomOut();
    QCOMPARE(slider.value(), 10);
    QCOMPARE(p.view.state().displayRatio, 0.1f);
    QCOMPARE(label.text(), QStringLiteral("显示比例:10%"));
}

void TestToolpathView::zoomStopsAtTheBounds_data() {
    QTest::addColumn<int>("permille");
    QTest::addColumn<bool>("in");
    QTest::newRow("zoom in at 150 %") << 1500 << true;
    QTest::newRow("zoom out at 0.1 %") << 1 << false;
}

void TestToolpathView::zoomStopsAtTheBounds() {
    QFETCH(int, permille);
    QFETCH(bool, in);
    Plotter p;
    QSlider slider(Qt::Horizontal);
    slider.setRange(1, 150);
    QLabel label;
    p.view.bindControls(&slider, &label, nullptr, nullptr);
    p.view.applyZoomPermille(permille);
    const int position = slider.value();
    const QString text = label.text();
    const float ratio = p.view.state().displayRatio;
    p.plot(100, 50);
    const QImage drawn = p.view.image().copy();
    in ? p.view.zoomIn() : p.view.zoomOut();
    QCOMPARE(slider.value(), position);
    QCOMPARE(label.text(), text);
    QCOMPARE(p.view.state().displayRatio, ratio);
    QCOMPARE(p.view.image(), drawn);
}

// The controls' position changes count only when the operator makes them; a change made
// by the program (the layout pass, zoomIn) must not clear or move anything.
void TestToolpathView::operatorMovesZoomAndPanProgramChangesDoNot() {
    Plotter p;
    QSlider zoom(Qt::Horizontal);
    zoom.setRange(1, 150);
    zoom.setValue(10);
    QLabel label;
    QScrollBar horizontal(Qt::Horizontal);
    QScrollBar vertical(Qt::Vertical);
    horizontal.setRange(1, 544);
    vertical.setRange(1, 368);
    horizontal.setValue(272);
    vertical.setValue(184);
    p.view.bindControls(&zoom, &label, &horizontal, &vertical);

    p.plot(100, 50);
    const QImage drawn = p.view.image().copy();
    zoom.setValue(40);
    horizontal.setValue(300);
    vertical.setMaximum(400);
    vertical.setValue(10);
    QCOMPARE(p.view.image(), drawn);
    QCOMPARE(p.view.state().displayRatio, 0.1f);
    QCOMPARE(p.view.state().viewOriginX, 272);

    zoom.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 40 -> 41
    QCOMPARE(p.view.state().displayRatio, 0.41f);
    QCOMPARE(label.text(), QStringLiteral("显示比例:41%"));
    horizontal.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 300 -> 301
    QCOMPARE(p.view.state().viewOriginX, 272 + (301 - 272));
    p.plot(100, 50);
    vertical.triggerAction(QAbstractSlider::SliderSingleStepSub);  // 10 -> 9, maximum 400
    QCOMPARE(p.view.state().viewOriginY, 184 + 9 - 200);
    QCOMPARE(p.view.state().crosshairX, 0);
    QCOMPARE(p.view.image(), blank(QSize(544, 368)));

    // The same through the keyboard, as the operator does it.
    zoom.setEnabled(true);
    QTest::keyClick(&zoom, Qt::Key_Right);
    QCOMPARE(p.view.state().displayRatio, 0.42f);
    // An action that cannot move the slider (at its end) changes nothing.
    zoom.setValue(150);
    p.plot(100, 50);
    const QImage before = p.view.image().copy();
    zoom.triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(p.view.image(), before);
}

void TestToolpathView::panSetsTheOriginFromPositionAndMaximum_data() {
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("origin");
    const QSize form(544, 368);
    const QSize laidOut(562, 376);
    QTest::newRow("x, form range gives the centre") << true << form << 100 << 200 << 272;
    QTest::newRow("y, form range gives the centre") << false << form << 100 << 200 << 184;
    QTest::newRow("x, after layout origin = position") << true << laidOut << 400 << 562 << 400;
    QTest::newRow("y, after layout origin = position") << false << laidOut << 300 << 376 << 300;
    QTest::newRow("x, half pixel truncates") << true << QSize(563, 377) << 281 << 562 << 281;
    QTest::newRow("y, left of the canvas") << false << form << 1 << 1000 << -315;
}

void TestToolpathView::panSetsTheOriginFromPositionAndMaximum() {
    QFETCH(bool, horizontal);
    QFETCH(QSize, canvas);
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(int, origin);
    MachineState machine;
    ToolpathView view(machine, canvas);
    view.state().displayRatio = 0.1f;
    view.state().viewOriginX = 7;
    view.state().viewOriginY = 9;
    machine.position[0] = 500;
    machine.position[1] = 500;
    view.plotToolPosition();
    horizontal ? view.panHorizontal(position, maximum) : view.panVertical(position, maximum);
    QCOMPARE(horizontal ? view.state().viewOriginX : view.state().viewOriginY, origin);
    QCOMPARE(horizontal ? view.state().viewOriginY : view.state().viewOriginX, horizontal ? 9 : 7);
    QCOMPARE(view.state().crosshairX, 0);
    QCOMPARE(view.state().crosshairY, 0);
    QCOMPARE(view.image(), blank(canvas));
}

void TestToolpathView::recentreCentresAndClears() {
    Plotter p;
    p.plot(100, 50);
    p.view.resizeCanvas(QSize(563, 377));
    p.view.state().viewOriginX = 5;
    p.view.recentre();
    QCOMPARE(p.view.state().viewOriginX, 281);
    QCOMPARE(p.view.state().viewOriginY, 188);
    QCOMPARE(p.view.state().crosshairX, 0);
    QCOMPARE(p.view.state().crosshairY, 0);
    QCOMPARE(p.view.image(), blank(QSize(563, 377)));
    QCOMPARE(p.view.state().displayRatio, 0.1f);
}

void TestToolpathView::canvasKeepsItsDrawingAndFollowsItsSize() {
    Plotter p;
    QWidget group;
    auto* canvas = new CanvasWidget(p.view, &group);
    QCOMPARE(canvas->objectName(), QStringLiteral("画板1"));
    QCOMPARE(canvas->geometry(), QRect(48, 8, 544, 368));
    group.resize(620, 420);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    p.plot(100, 50);
    // A full repaint, as after the window was covered, shows the retained drawing.
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(282, 178), kGreen);
    QCOMPARE(shown.pixel(282, 10), kBlack);
    QCOMPARE(shown.pixel(0, 0), kWhite);
    // A negative size from a tiny client area leaves an empty canvas that plots nothing.
    canvas->resize(-110, 50);
    QCOMPARE(canvas->width(), 0);
    p.view.recentre();
    QCOMPARE(p.view.canvasWidth(), 0);
    p.plot(100, 50);
    QCOMPARE(p.view.state().crosshairX, 10);  // remembered, drawn nowhere
    // Resizing, even while hidden, gives the view a blank image of the new size before
    // the layout pass recentres.
    group.hide();
    canvas->resize(562, 376);
    p.view.recentre();
    QCOMPARE(p.view.image().size(), QSize(562, 376));
    QCOMPARE(p.view.state().viewOriginX, 281);
    QCOMPARE(p.view.state().viewOriginY, 188);
}

void TestToolpathView::canvasRepaintsOnlyChangedStripsAtFrameRate() {
    Plotter p;
    QWidget group;
    auto* canvas = new CanvasWidget(p.view, &group);
    group.resize(620, 420);
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    p.plot(0, 0);
    QTest::qWait(5 * FrameClock::kFrameIntervalMs);  // the first plot's full strips go out

    PaintSpy spy;
    canvas->installEventFilter(&spy);
    QElapsedTimer clock;
    clock.start();
    const int steps = 3000;
    int minY = 184;
    for (int i = 1; i <= steps; ++i) {
        p.plot(i / 10, i / 300);  // a pixel right every 100 steps, one up every 3000
        minY = std::min(minY, p.view.state().crosshairY);
        QCoreApplication::processEvents();  // the step loop's event dispatch
    }
    const qint64 elapsedMs = clock.elapsed();
    QTest::qWait(5 * FrameClock::kFrameIntervalMs);
    QVERIFY(!spy.regions.isEmpty());
    QVERIFY2(spy.regions.size() <= elapsedMs / FrameClock::kFrameIntervalMs + 6,
             "one repaint per frame at most, never one per step");
    const int lastX = p.view.state().crosshairX;
    const QRegion allowed =
        QRegion(272, 0, lastX - 272 + 1, 368) + QRegion(0, minY, 544, 184 - minY + 1);
    QRegion painted;
    for (const QRegion& region : spy.regions) painted += region;
    QVERIFY((painted - allowed).isEmpty());
    QVERIFY(painted.intersects(QRect(0, minY, 544, 1)));
}

// A frame's region is a column strip plus a row strip; the canvas draws each of its
// rectangles from the image and touches nothing between them.
void TestToolpathView::canvasPaintsARegionOfStripsExactly() {
    Plotter p;
    QWidget group;
    auto* canvas = new CanvasWidget(p.view, &group);
    p.plot(100, 50);
    p.plot(130, 20, 5);
    const QRegion strips = QRegion(280, 0, 5, 368) + QRegion(0, 176, 544, 4);
    const QRgb marker = qRgb(255, 0, 255);
    QImage target(canvas->size(), QImage::Format_RGB32);
    target.fill(marker);
    canvas->render(&target, QPoint(), strips, QWidget::RenderFlags());
    int wrong = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QRgb expected = strips.contains(QPoint(x, y)) ? at(p.view, x, y) : marker;
            wrong += target.pixel(x, y) != expected;
        }
    }
    QCOMPARE(wrong, 0);
    QCOMPARE(target.pixel(282, 178), kGreen);  // the first dot lies inside the strips
}

// The image's pixels live in a buffer of the view's own; a copy taken by a caller keeps
// them, across a resize and after the view is gone.
void TestToolpathView::imageCopiesOutliveTheViewAndItsResizes() {
    QImage beforeResize;
    QImage afterResize;
    {
        Plotter p;
        p.plot(100, 50);
        beforeResize = p.view.image();
        p.view.resizeCanvas(QSize(300, 200));
        p.view.recentre();
        p.plot(0, 0);
        afterResize = p.view.image();
        QCOMPARE(afterResize.pixel(150, 100), kGreen);
    }
    QCOMPARE(beforeResize.size(), QSize(544, 368));
    QCOMPARE(beforeResize.pixel(282, 178), kGreen);
    QCOMPARE(afterResize.size(), QSize(300, 200));
    QCOMPARE(afterResize.pixel(150, 100), kGreen);
}

// What the main window's layout pass does to these two widgets (its last four steps).
void TestToolpathView::layoutPassClearsTheDrawingAndResetsTheIndicator() {
    Plotter p;
    QWidget group;
    auto* canvas = new CanvasWidget(p.view, &group);
    ZIndicator z(&group);
    z.createSprite();
    p.plot(100, 50, 40);
    z.setSlider(10.0);
    z.moveSprite(10.0);
    z.flush();
    QCOMPARE(z.slider()->value(), 40);

    canvas->resize(562, 376);
    z.slider()->resize(20, 376);
    p.view.recentre();
    z.fitToHeight(376);

    QCOMPARE(p.view.image(), blank(QSize(562, 376)));
    QCOMPARE(p.view.state().viewOriginX, 281);
    QCOMPARE(p.view.state().viewOriginY, 188);
    QCOMPARE(z.slider()->maximum(), 376);
    QCOMPARE(z.slider()->value(), 188);  // Z = 0 shown although the Z counter is 40
    QCOMPARE(z.animationBox()->spritePosition(), QPoint(0, 156));
    // The next steps draw about the new centre.
    p.plot(0, 0, 40);
    QCOMPARE(at(p.view, 281, 188), kBlue);
}

QTEST_MAIN(TestToolpathView)
#include "test_toolpath_view.moc"
