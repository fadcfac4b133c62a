// The start-up picture, the about and the support windows: their pictures, how the splash
// closes, the about title, and the nesting of the about and support windows.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "tests/ui/modal_helpers.h"
#include "ui/windows/about_window.h"
#include "ui/windows/dialog_resources.h"
#include "ui/windows/splash_window.h"
#include "ui/windows/support_window.h"

using namespace vorlath;

namespace {

using test::click;
using test::labelText;
using test::whenModal;

// Counts the top-level widgets of type T, hidden ones included, so a window that has closed but is
// still waiting for its deferred deletion still counts as open.
template <typename T>
int countOpen() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<T*>(w) != nullptr;
    return n;
}

}  // namespace

// A Qt Test case: each private slot is a test, and each slot ending in _data supplies the rows its
// namesake runs once per row.
class TestAuxWindows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, before every other slot, so the dialog resources are
    // initialised before any picture is read or any window is built.
    void initTestCase() { initDialogResources(); }

    // Each row gives a picture's expected frame size, frame count and delay between frames; a
    // delay of -1 turns the delay check off for still pictures.
    void picturesDecodeWithTheirSizesAndFrames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("delayMs");  // -1: not an animation
        QTest::newRow("start-up picture") << kSplashPicture << QSize(420, 347) << 1 << -1;
        QTest::newRow("progress bar") << kProgressAnimation << QSize(310, 35) << 21 << 200;
        QTest::newRow("machine") << kMachineAnimation << QSize(150, 131) << 18 << 150;
        QTest::newRow("connector") << kConnectorPicture << QSize(295, 100) << 1 << -1;
    }
    // The frame count and the size of every frame are checked, for example 21 frames of 310×35 at
    // 200 ms each for the progress bar.
    void picturesDecodeWithTheirSizesAndFrames() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(int, frames);
        QFETCH(int, delayMs);
        QImageReader reader(path);
        int decoded = 0;
        // Reading stops at the first null image, or as soon as the reader says nothing more can be
        // read, so the count holds only the frames that decoded.
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
            QCOMPARE(frame.size(), size);
            if (delayMs >= 0) QCOMPARE(reader.nextImageDelay(), delayMs);
            ++decoded;
            if (!reader.canRead()) break;
        }
        QCOMPARE(decoded, frames);
    }

    // The 60000 ms timer keeps the splash from closing on its own during the checks; the expected
    // 420×347 size matches the start-up picture row above.
    void splashTakesThePictureSizeAndIsCentred() {
        SplashWindow splash(nullptr, 60000);
        QVERIFY(splash.hasPicture());
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.size(), QSize(420, 347));
        QCOMPARE(splash.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
        QCOMPARE(splash.progressBox()->geometry(), QRect(104, 296, 216, 24));
        QCOMPARE(splash.progressBox()->objectName(), QStringLiteral("图片框1"));
        QCOMPARE(splash.progress()->state(), QMovie::Running);
        QCOMPARE(splash.label()->objectName(), QStringLiteral("透明标签1"));
        QCOMPARE(splash.label()->text(), QStringLiteral("程序正在初始化…"));
        QCOMPARE(splash.label()->font().pixelSize(), 16);
        QVERIFY(!splash.label()->autoFillBackground());
    }

    // With a picture path that does not exist, the window falls back to the fixed form size and
    // position. The 50 ms timer is the only thing that ends exec() here.
    void splashWithoutPictureKeepsItsFormAndStillCloses() {
        SplashWindow splash(nullptr, 50, QStringLiteral(":/vorlath/no-such-picture.jpg"));
        QVERIFY(!splash.hasPicture());
        QCOMPARE(splash.size(), kSplashFormSize);
        QCOMPARE(splash.pos(), kSplashFormPos);
        splash.exec();  // returns when the timer has closed it
        QVERIFY(!splash.isVisible());
    }

    // The start-up sequence goes on only when runSplash has returned, and runSplash returns
    // only when the window is gone: after its timer when nobody clicks.
    void splashClosesOnItsTimer() {
        // The single-shot fires at 100 ms, while runSplash is still blocking on its 400 ms timer,
        // so it sees the window open.
        bool openWhileWaiting = false;
        QTimer::singleShot(100, [&] { openWhileWaiting = countOpen<SplashWindow>() == 1; });
        runSplash(nullptr, 400);
        QVERIFY(openWhileWaiting);
        // runSplash can return before its window is deleted, and countOpen also counts hidden
        // widgets, so pending deferred deletions are run before expecting a count of zero.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(countOpen<SplashWindow>(), 0);
    }

    // Only a left press on the label or on the progress box closes the splash. A right press, a
    // press on the picture itself, and Escape leave it open.
    void splashClosesOnALeftPressOnItsBarOrLabelOnly_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closes");
        QTest::newRow("left on the label") << "label" << int(Qt::LeftButton) << true;
        QTest::newRow("left on the progress bar") << "bar" << int(Qt::LeftButton) << true;
        QTest::newRow("right on the label") << "label" << int(Qt::RightButton) << false;
        QTest::newRow("left on the picture") << "picture" << int(Qt::LeftButton) << false;
        QTest::newRow("Escape") << "key" << 0 << false;
    }
    void splashClosesOnALeftPressOnItsBarOrLabelOnly() {
        QFETCH(QString, target);
        QFETCH(int, button);
        QFETCH(bool, closes);
        // The value stays empty when the splash never became the active modal window, so the test
        // can tell "never shown" apart from "shown and still open".
        std::optional<bool> stillOpen;  // set only once the splash has been shown
        whenModal<SplashWindow>([&](SplashWindow* splash) {
            if (target == "key") {
                QTest::keyClick(splash, Qt::Key_Escape);
            } else {
                // For "picture", the press goes to the splash widget itself, at (5, 5) in that
                // widget's own coordinates.
                QWidget* w = target == "label" ? static_cast<QWidget*>(splash->label())
                             : target == "bar" ? static_cast<QWidget*>(splash->progressBox())
                                               : static_cast<QWidget*>(splash);
                QTest::mousePress(w, Qt::MouseButton(button), {}, QPoint(5, 5));
            }
            // Visibility is read right after the press. If the splash is still open, whenModal
            // rejects it afterwards, so runSplash returns in every row.
            stillOpen = splash->isVisible();
        });
        runSplash(nullptr, 60000);  // the timer cannot be what closes it here
        QVERIFY(stillOpen.has_value());
        QCOMPARE(*stillOpen, !closes);
    }

    // The about heading copies the parent's window title, and its tooltip holds the same text. The
    // title is set here before the window is opened.
    void aboutShowsTheMainCaptionVersionAndFeatures() {
        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("VorlathV1.0  - /home/op/parts/PLATE 2.GC"));
        QString title, titleTip, version, caption, description;
        int frames = 0;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            caption = about->windowTitle();
            title = labelText(about, "标题标签");
            titleTip = about->findChild<QLabel*>(QStringLiteral("标题标签"))->toolTip();
            version = labelText(about, "版本标签");
            description = labelText(about, "描述标签");
            frames = about->machineAnimation()->frameCount();
            // The size is checked inside the callback because the window is closed once
            // openAboutWindow returns.
            QCOMPARE(about->size(), kAboutClientSize);
            click(about, "确定按钮");
        });
        openAboutWindow(&mainWindow);
        QCOMPARE(caption, QStringLiteral("关于Vorlath"));
        QCOMPARE(title, mainWindow.windowTitle());
        QCOMPARE(titleTip, mainWindow.windowTitle());
        QCOMPARE(version, QStringLiteral("版本：1.0.0"));
        QCOMPARE(frames, 18);
        // The description has 10 lines: 7 fixed feature lines, the last of them blank, and then 3
        // contact lines that are only required to be non-empty.
        const QStringList lines = description.split('\n');
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.mid(0, 7),
                 QStringList({"  1.通过并口控制CNC三轴雕刻机", "  2.三轴联动", "  3.手动控制",
                              "  4.读取标准G-Code代码，目前可", "   以识别：G0，G1指令；X，Y，Z",
                              "   参数，单位为mm。", ""}));
        for (const QString& contact : lines.mid(7)) QVERIFY(!contact.trimmed().isEmpty());

        // The caption is read at each opening.
        mainWindow.setWindowTitle(QStringLiteral("BrimloVorlathV1.0      -Brimlo网络软件出品"));
        whenModal<AboutWindow>([&](AboutWindow* about) {
            title = labelText(about, "标题标签");
            click(about, "确定按钮");
        });
        openAboutWindow(&mainWindow);
        QCOMPARE(title, mainWindow.windowTitle());

        // A caption wider than the heading keeps both ends, shortened in the middle; the tip
        // holds all of it.
        mainWindow.setWindowTitle(
            QStringLiteral("VorlathV1.0  - /home/operator/jobs/2024/"
                           "customer orders/brass plates/PLATE 2.GC"));
        // fits compares the width of the shown text, measured in the heading's own font, with the
        // heading's width. The full caption is still expected in the tooltip.
        bool fits = false;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            auto* heading = about->findChild<QLabel*>(QStringLiteral("标题标签"));
            title = heading->text();
            titleTip = heading->toolTip();
            fits = heading->fontMetrics().horizontalAdvance(title) <= heading->width();
            click(about, "确定按钮");
        });
        openAboutWindow(&mainWindow);
        QVERIFY(fits);
        QVERIFY(title.startsWith(QStringLiteral("VorlathV1.0")));
        QVERIFY(title.endsWith(QStringLiteral("PLATE 2.GC")));
        QCOMPARE(titleTip, mainWindow.windowTitle());
    }

    // The support window's page, its two bands around it and its thanks label are checked by text
    // and by exact geometry.
    void supportShowsTheLocalPageBetweenTheBands() {
        QString thanks, pageText, caption;
        QRect upperBand, lowerBand, page;
        whenModal<SupportWindow>([&](SupportWindow* support) {
            caption = support->windowTitle();
            thanks = labelText(support, "标签1");
            pageText = support->page()->toPlainText();
            page = support->page()->geometry();
            upperBand = support->findChild<QWidget*>(QStringLiteral("图片框1"))->geometry();
            lowerBand = support->findChild<QWidget*>(QStringLiteral("图片框2"))->geometry();
            click(support, "按钮2");
        });
        openSupportWindow();
        QCOMPARE(caption, QStringLiteral("支持作者"));  // not the program's name
        QCOMPARE(thanks,
                 QStringLiteral("感谢您使用本软件，\n请点击下面的广告（绿色文字），支持作者！"));
        QVERIFY2(pageText.contains("README.md"), qPrintable(pageText));
        QCOMPARE(page, QRect(-11, 72, 512, 112));
        QCOMPARE(upperBand, QRect(-8, 56, 472, 32));
        QCOMPARE(lowerBand, QRect(0, 150, 464, 33));
        // Once openSupportWindow returns, the window is no longer among the top-level widgets.
        QCOMPARE(countOpen<SupportWindow>(), 0);
    }

    // about -> 支持作者 -> support -> 关闭: back in the about window, which still holds
    // the input until it is closed too.
    void supportNestsInsideAbout() {
        // The inner whenModal is registered inside the about callback, so its polling starts only
        // once the about window is already the active modal window.
        bool aboutOnTopAgain = false;
        bool bothOpen = false;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            whenModal<SupportWindow>([&](SupportWindow* support) {
                bothOpen = about->isVisible() && countOpen<AboutWindow>() == 1;
                click(support, "按钮2");
            });
            click(about, "确定按钮1");  // runs the support window nested; returns when it closes
            aboutOnTopAgain = about->isVisible() && QApplication::activeModalWidget() == about;
            click(about, "确定按钮");
        });
        openAboutWindow();
        QVERIFY(bothOpen);
        QVERIFY(aboutOnTopAgain);
        QCOMPARE(countOpen<AboutWindow>() + countOpen<SupportWindow>(), 0);
    }

    // Asking for a window that is open beneath the current one goes back to it: the asking
    // window closes, and there is never a second instance.
    void askingForTheWindowBeneathGoesBackToIt_data() {
        // The flag chooses which window opens first. In the about window, 确定按钮1 asks for the
        // support window; in the support window, 按钮1 asks for the about window.
        QTest::addColumn<bool>("aboutFirst");
        QTest::newRow("about, support, 关于软件") << true;
        QTest::newRow("support, about, 支持作者") << false;
    }
    void askingForTheWindowBeneathGoesBackToIt() {
        QFETCH(bool, aboutFirst);
        QDialog* upperSeen = nullptr;
        bool upperClosed = false, lowerOnTop = false;
        // The counts start at -1 so that a callback that never ran fails the final sum.
        int aboutCount = -1, supportCount = -1;
        auto lower = [&](QDialog* lowerWindow) {
            auto upper = [&](QDialog* upperWindow) {
                upperSeen = upperWindow;
                click(upperWindow, aboutFirst ? "按钮1" : "确定按钮1");  // ask for the lower one
                upperClosed = !upperWindow->isVisible();
            };
            if (aboutFirst) {
                whenModal<SupportWindow>(upper);
                click(lowerWindow, "确定按钮1");
            } else {
                whenModal<AboutWindow>(upper);
                click(lowerWindow, "按钮1");
            }
            lowerOnTop = QApplication::activeModalWidget() == lowerWindow;
            aboutCount = countOpen<AboutWindow>();
            supportCount = countOpen<SupportWindow>();
            // Accepting the lower window ends its exec(), so the outer open call returns and the
            // checks below run.
            lowerWindow->done(QDialog::Accepted);
        };
        if (aboutFirst) {
            whenModal<AboutWindow>(lower);
            openAboutWindow();
        } else {
            whenModal<SupportWindow>(lower);
            openSupportWindow();
        }
        QVERIFY(upperSeen != nullptr);
        QVERIFY(upperClosed);
        QVERIFY(lowerOnTop);
        // Exactly one window survives, for example about=1 and support=0 when the about window
        // opened first.
        QCOMPARE(aboutCount + supportCount, 1);  // the upper one is gone, the lower one stays
    }

    // Asking for the about window while it is already open returns at once, without a nested
    // exec(). The first window stays visible, and there is still only one instance.
    void openingAnOpenWindowAgainRaisesIt() {
        int count = -1;
        bool returnedAtOnce = false;
        whenModal<AboutWindow>([&](AboutWindow* about) {
            openAboutWindow();  // e.g. a second route to the menu item
            returnedAtOnce = about->isVisible();
            count = countOpen<AboutWindow>();
            click(about, "确定按钮");
        });
        openAboutWindow();
        QVERIFY(returnedAtOnce);
        QCOMPARE(count, 1);
    }
};

// QTEST_MAIN creates the application object and runs every test slot. The moc include supplies the
// meta-object for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(TestAuxWindows)
#include "test_aux_windows.moc"
