// What a new operator runs into in a first hour: what Save in the settings window means,
// the scale box's messages, the open dialog, controls that do nothing, a first start
// without CNC.ini, and the view's gestures.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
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
};

QTEST_MAIN(TestFirstHour)
#include "test_first_hour.moc"
