// What a new operator runs into in a first hour: what Save in the settings window means,
// the scale box's messages, the open dialog, controls that do nothing, a first start
// without CNC.ini, and the view's gestures.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"

using namespace vorlath;

namespace {

using test::Controller;

}  // namespace

class TestFirstHour : public QObject {
    Q_OBJECT

private slots:
    // Save writes the file and loads nothing: the status bar says when it takes effect.
    void saveInTheSettingsWindowSaysWhenItTakesEffect() {
        Controller c;
        QVERIFY(c.start());
        test::whenModal<SettingsDialog>([](SettingsDialog* d) { test::click(d, "按钮1"); });
        c.menuItem("设置(&S)", "选项(&O)")->trigger();
        QVERIFY(c.window().noticeText().contains(QStringLiteral("应用")));
    }

    // The scale box says what it read when the text holds more than a number, or when the
    // scale is 0; a text that is a plain number again takes the message away.
    void scaleBoxSaysWhatItRead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("scale");
        QTest::addColumn<QStringList>("said");  // parts of the notice; empty: no notice
        QTest::newRow("1,5") << "1,5" << 1.0f
                             << QStringList{"读作 1", "“,5”被忽略", "小数点请用“.”：1.5"};
        QTest::newRow("0") << "0" << 0.0f << QStringList{"比例为 0", "X/Y 不会移动"};
        QTest::newRow("0,5") << "0,5" << 0.0f << QStringList{"“,5”被忽略", "X/Y 不会移动"};
        QTest::newRow("2 mm") << "2 mm" << 2.0f << QStringList{"读作 2", "“mm”被忽略"};
        QTest::newRow("1.5") << "1.5" << 1.5f << QStringList{};
        QTest::newRow("blank after") << "2  " << 2.0f << QStringList{};
    }
    void scaleBoxSaysWhatItRead() {
        QFETCH(QString, typed);
        QFETCH(float, scale);
        QFETCH(QStringList, said);
        Controller c;
        QVERIFY(c.start());
        auto* box = c.find<QLineEdit>("编辑框8");
        box->setText(typed);
        QCOMPARE(c.machine().state.scale, scale);
        const QString notice = c.window().noticeText();
        for (const QString& part : said) QVERIFY2(notice.contains(part), qPrintable(notice));
        if (said.isEmpty()) QCOMPARE(notice, QString());
        box->setText(QStringLiteral("3"));  // plain again
        QCOMPARE(c.window().noticeText(), QString());
    }

    // Controls with nothing to do are greyed and say why, instead of doing nothing silently.
    void controlsWithoutAnActionAreGreyedAndSayWhy() {
        Controller c;
        QVERIFY(c.start());
        auto* save = c.find<QAction>("工具条1_1");
        QVERIFY(save != nullptr);
        QVERIFY(!save->isEnabled());
        QVERIFY(save->toolTip().contains(QStringLiteral("没有可保存的内容")));
        QVERIFY(!c.find<QWidget>("工具条1_按钮1")->property(kNoToolTipProperty).toBool());
        QAction* options = c.menuItem("视图(&V)", "选项(&O)");
        QVERIFY(options != nullptr);
        QVERIFY(!options->isEnabled());
        QVERIFY(!options->toolTip().isEmpty());
    }

    // During the start-up picture no settings have been read: the status bar says nothing
    // about a port yet (not "port address 0"); afterwards it names the port.
    void statusBarIsBlankUntilTheSettingsAreRead() {
        test::ControllerSetup setup;
        setup.realSplashMs = 400;
        Controller c(setup);
        auto* status = c.find<QLabel>("portStatus");
        QString duringSplash = QStringLiteral("<not seen>");
        QTimer::singleShot(250, [&] { duringSplash = status->text(); });
        QVERIFY(c.start());
        QCOMPARE(duringSplash, QString());
        QVERIFY(status->text().contains(QStringLiteral("888")));
    }
};

QTEST_MAIN(TestFirstHour)
#include "test_first_hour.moc"
