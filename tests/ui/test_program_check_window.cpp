// The program check in the window: the check of an opened program off the window thread,
// its danger warnings in the status bar and their list, the question before a dangerous
// Start, the preview under the live drawing, Fit, and a run's progress.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "ui/main_window/program_check_panel.h"
#include "ui/main_window/warning_list_dialog.h"
#include "ui/view/canvas_widget.h"
#include "ui/view/program_preview.h"
#include "ui/view/toolpath_view.h"

using namespace vorlath;

namespace {

using test::Controller;

QByteArray fileText(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens `text` as a program and waits for its check to end.
bool openChecked(Controller& c, const char* name, const QByteArray& text) {
    c.chooseFile(c.writeProgram(name, text));
    c.window().onToolbarButton(ToolbarButtonId::Open);
    return QTest::qWaitFor([&] { return !c.window().programCheck().checking(); }, 10000);
}

// Answers every question box with `answer` while alive, and counts them.
struct QuestionAnswerer {
    QTimer poll;
    int asked = 0;
    QString firstText;
    explicit QuestionAnswerer(QMessageBox::StandardButton answer) {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            if (asked++ == 0) firstText = box->text();
            box->button(answer)->click();
        });
        poll.start();
    }
};

// Pixels of `image` in the preview's colour.
int previewPixels(const QImage& image) {
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) n += row[x] == kPreviewRgb ? 1 : 0;
    }
    return n;
}

const QByteArray kDangerous = "G0 X5\r\nG1 Y5\r\nM30\r\nM2\r\n";  // end-code on line 3
const QByteArray kStar =
    "G0 Z2\nG0 X20 Y35\nG1 Z-0.5\nG1 X11.183 Y7.865\nG1 X34.266 Y24.635\n"
    "G1 X5.734 Y24.635\nG1 X28.817 Y7.865\nG1 X20 Y35\nG0 Z2\nG0 X0 Y0\nM2\n";
const QByteArray kClean = "G0 X5\r\nG1 Y5\r\nM2\r\n";

}  // namespace

class TestProgramCheckWindow : public QObject {
    Q_OBJECT

private slots:
    void dangerWarningsShowInTheStatusBarAndTheirList() {
        Controller c;
        QVERIFY(c.start());
        const QByteArray cam = fileText(VORLATH_CAM_PROGRAM);
        QVERIFY(!cam.isEmpty());
        QVERIFY(openChecked(c, "cam.GC", cam));
        ProgramCheckPanel& check = c.window().programCheck();
        QVERIFY(check.checked().done);
        QCOMPARE(check.checked().dangers.size(), 8u);
        auto* button = c.find<QAbstractButton>("checkWarnings");
        QVERIFY(button != nullptr && button->isVisible() && button->isEnabled());
        QCOMPARE(check.checked().notes.size(), 2u);
        QCOMPARE(button->text(), QStringLiteral("危险警告 8 条，提示 2 条"));

        button->click();
        auto* list = c.window().findChild<WarningListDialog*>();
        QVERIFY(list != nullptr && list->isVisible());
        QCOMPARE(list->rowCount(), 8 + 2);
        // The first is the comment on line 2 that names Z: that line, marked, with its
        // neighbours.
        list->choose(0);
        const QString shown = list->shownLines();
        QVERIFY2(shown.contains(QStringLiteral(">      2  (REPLACE Z-5.000000 ;  )")),
                 qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("G21 G90")));

        // Opening a clean program replaces it all.
        QVERIFY(openChecked(c, "clean.GC", kClean));
        QCOMPARE(button->text(), QStringLiteral("检查：无危险警告"));
        QVERIFY(!button->isEnabled());
    }

    // What the check notes without danger (an ignored feed, no M2, the output pin, a tool
    // change) is listed too, after the dangers and marked apart, so the operator can see
    // where the run will switch the output or stop.
    void notesShowInTheListAfterTheDangers() {
        Controller c;
        QVERIFY(c.start());
        QVERIFY(openChecked(c, "notes.GC", "G0 X5\r\nG1 Y5 F300\r\n"));
        auto* button = c.find<QAbstractButton>("checkWarnings");
        QCOMPARE(button->text(), QStringLiteral("检查：无危险警告，提示 2 条"));
        QVERIFY(button->isEnabled());
        button->click();
        auto* list = c.window().findChild<WarningListDialog*>();
        QVERIFY(list != nullptr && list->isVisible());
        QCOMPARE(list->rowCount(), 2);
        auto* table = list->findChild<QTableWidget*>(QStringLiteral("warningTable"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("提示"));
        list->choose(1);
        QVERIFY2(list->shownLines().contains(QStringLiteral(">      2  G1 Y5 F300")),
                 qPrintable(list->shownLines()));

        // With dangers the notes follow them.
        QVERIFY(openChecked(c, "mixed.GC", "G0 X5 F100\r\nM30\r\nM2\r\n"));
        QCOMPARE(button->text(), QStringLiteral("危险警告 1 条，提示 1 条"));
        button->click();
        list = c.window().findChild<WarningListDialog*>();
        table = list->findChild<QTableWidget*>(QStringLiteral("warningTable"));
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("危险"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("1"));
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("提示"));
    }

    // A big program's check shows its progress and stops at 取消; the program then starts
    // as it would without a check.
    void cancelStopsTheCheckOfABigProgram() {
        Controller c;
        QVERIFY(c.start());
        QByteArray big;
        for (int i = 0; i < 400000; ++i) big += i % 2 == 0 ? "G1 X1 M30\r\n" : "G1 X0\r\n";
        c.chooseFile(c.writeProgram("big.GC", big));
        c.window().onToolbarButton(ToolbarButtonId::Open);
        ProgramCheckPanel& check = c.window().programCheck();
        QVERIFY(check.checking());
        QVERIFY(c.find<QWidget>("checkProgress")->isVisible());
        c.find<QAbstractButton>("checkCancel")->click();
        QVERIFY(QTest::qWaitFor([&] { return !check.checking(); }, 10000));
        QVERIFY(check.checked().cancelled);
        QVERIFY(!c.find<QWidget>("checkProgress")->isVisible());
        QCOMPARE(c.find<QAbstractButton>("checkWarnings")->text(), QStringLiteral("检查已取消"));
        QVERIFY(!check.preview().hasPath());
        QVERIFY(check.confirmStart());  // nothing to ask about
    }

    void firstStartOfADangerousProgramAsksOnce() {
        Controller c;
        QVERIFY(c.start());
        QVERIFY(openChecked(c, "danger.GC", kDangerous));
        const MachineState& s = c.machine().state;
        {
            QuestionAnswerer no(QMessageBox::No);
            c.click("按钮7");
            QCOMPARE(no.asked, 1);
            QVERIFY2(no.firstText.contains(QStringLiteral("第 3 行 [end-code]")),
                     qPrintable(no.firstText));
        }
        QCOMPARE(s.position[0], 0);  // declined: nothing moved
        QCOMPARE(s.lineNumber, 1);
        {
            QuestionAnswerer yes(QMessageBox::Yes);
            c.click("按钮7");
            QCOMPARE(yes.asked, 1);
        }
        QCOMPARE(c.find<QLineEdit>("编辑框1")->text(), QStringLiteral("4"));
        QCOMPARE(s.position[0], 2000);
        QCOMPARE(s.position[1], 2000);
        {
            QuestionAnswerer watch(QMessageBox::No);
            c.enterLine("G0 X0 Y0");
            c.click("按钮7");  // the same program again: no question
            QCOMPARE(watch.asked, 0);
        }
        QCOMPARE(s.position[0], 2000);
    }

    void aCleanProgramStartsWithoutAQuestion() {
        Controller c;
        QVERIFY(c.start());
        QVERIFY(openChecked(c, "clean.GC", kClean));
        QuestionAnswerer watch(QMessageBox::No);
        c.click("按钮7");
        QCOMPARE(watch.asked, 0);
        QCOMPARE(c.machine().state.position[1], 2000);
    }

    // The preview lies under the live drawing on screen only: the live image is the same
    // pixel for pixel with it shown or hidden.
    void previewLeavesTheLiveImageAsItIs() {
        QImage live[2];
        int onScreen[2] = {};
        for (int shown = 0; shown < 2; ++shown) {
            Controller c;
            QVERIFY(c.start());
            c.window().programCheck().setPreviewVisible(shown == 1);
            QVERIFY(openChecked(c, "star.GC", kStar));
            QVERIFY(c.window().programCheck().preview().hasPath());
            c.window().programCheck().fitView();
            c.click("按钮7");
            live[shown] = c.window().toolpathView().image().copy();
            onScreen[shown] = previewPixels(c.find<CanvasWidget>("画板1")->grab().toImage());
        }
        QCOMPARE(live[1], live[0]);
        QCOMPARE(previewPixels(live[1]), 0);
        QCOMPARE(onScreen[0], 0);
        QVERIFY(onScreen[1] > 100);
    }

    void previewMenuItemShowsAndHides() {
        Controller c;
        QVERIFY(c.start());
        QAction* item = c.menuItem("视图(&V)", "预览(&P)");
        QVERIFY(item != nullptr && item->isCheckable() && item->isChecked());
        item->trigger();
        QVERIFY(!c.window().programCheck().previewVisible());
        item->trigger();
        QVERIFY(c.window().programCheck().previewVisible());
    }

    // A program far beyond the canvas at 10 %: after Fit every position of it lies on
    // the canvas, clear of the edges, and the slider and label say the zoom in force.
    void fitShowsTheWholeProgram() {
        Controller c;
        QVERIFY(c.start());
        QVERIFY(openChecked(c, "big.GC", "G0 X-5 Y-2\r\nG1 X25 Y18\r\nG1 Y-2\r\nM2\r\n"));
        const PreviewPath& path = c.window().programCheck().preview().path();
        QCOMPARE(path.maxX(), 10000);
        ToolpathView& view = c.window().toolpathView();
        const auto onCanvas = [&](int64_t x, int64_t y, int margin) {
            const ToolpathViewState& v = view.state();
            const double px = x * double(v.displayRatio) + v.viewOriginX;
            const double py = view.image().height() - v.viewOriginY - y * double(v.displayRatio);
            return px >= margin && py >= margin && px < view.image().width() - margin &&
                   py < view.image().height() - margin;
        };
        QVERIFY(!onCanvas(path.maxX(), path.maxY(), 0));
        auto* canvas = c.find<CanvasWidget>("画板1");
        const QImage before = canvas->grab().toImage();
        QAction* fit = c.menuItem("视图(&V)", "适合窗口(&W)\tCtrl+F");
        QVERIFY(fit != nullptr);
        fit->trigger();
        for (int64_t x : {path.minX(), path.maxX()}) {
            for (int64_t y : {path.minY(), path.maxY()}) QVERIFY(onCanvas(x, y, 10));
        }
        // The preview is drawn again at the new zoom.
        const QImage after = canvas->grab().toImage();
        QVERIFY(previewPixels(after) > 100);
        QVERIFY(after != before);
        const int slider = c.find<QSlider>("滑块条2")->value();
        QCOMPARE(view.state().displayRatio, static_cast<float>(slider * 0.01));
        QCOMPARE(c.find<QLabel>("标签7")->text(), zoomLabelText(view.state().displayRatio));
        // The largest zoom that fits: one step more would not.
        const ViewFit more =
            fitBox(path.minX(), path.maxX(), path.minY(), path.maxY(), view.image().size(), 12);
        QCOMPARE(more.sliderPosition, slider);
        QVERIFY((path.maxX() - path.minX()) * double(static_cast<float>((slider + 1) * 0.01)) >
                    view.image().width() - 25 ||
                (path.maxY() - path.minY()) * double(static_cast<float>((slider + 1) * 0.01)) >
                    view.image().height() - 25);
        // The key does the same.
        view.applyZoom(10);
        QTest::keyClick(&c.window(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(c.find<QSlider>("滑块条2")->value(), slider);
    }

    void runShowsLineOfLinesAndTimes() {
        Controller c;
        QVERIFY(c.start());
        QVERIFY(openChecked(c, "three.GC", "G0 X1\r\nG0 X2\r\nG0 X3\r\nM2\r\n"));
        QString during;
        // Inside the first step of line 2 (line 1 has 400 steps).
        QVERIFY(c.whileStepping(
            401,
            [&] {
                (void)QTest::qWaitFor([&] {
                    during = c.window().programCheck().runText();
                    return during.startsWith(QStringLiteral("第 2 / 4 行"));
                });
            },
            [&] { c.find<QAbstractButton>("按钮7")->click(); }));
        QVERIFY2(during.contains(QStringLiteral("已用 ")), qPrintable(during));
        QVERIFY2(during.contains(QStringLiteral("剩余约 00:00")), qPrintable(during));
    }
};

QTEST_MAIN(TestProgramCheckWindow)
#include "test_program_check_window.moc"
