// The port settings window against a CNC.ini in a temporary folder: its form, what opening,
// Save, Apply, Cancel and the other closes do to the file and to PortSettings, and the
// values flowing through as texts and integers.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <functional>
#include <string_view>

#include "settings/settings_file.h"
#include "tests/support/settings_fields.h"
#include "tests/support/settings_keys_gbk.h"
#include "tests/support/write_call_faults.h"
#include "tests/ui/modal_helpers.h"
#include "ui/settings/machine_settings_dialog.h"
#include "ui/settings/settings_dialog.h"

using namespace vorlath;

namespace {

using test::button;
using test::fieldsOf;
using test::whenModal;
using Values = test::Fields;

QByteArray bytesOf(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// "[端口设置]" in GBK, without a line break.
const QByteArray kSection = "[" + bytesOf(test::kSectionGbk) + "]";

// A file with another section first, then the port section holding the fifteen value
// texts in key order.
QByteArray iniWith(const QList<QByteArray>& texts) {
    test::SettingsTexts values;
    for (int i = 0; i < kSettingsKeyCount; ++i) values[i] = texts[i].toStdString();
    return "[other]\r\nkeep=1\r\n" + QByteArray::fromStdString(test::cncIni(values));
}

const QList<QByteArray> kFileA = {"888",  "2", "3", "0", "200",   "4",   "5",  "1",
                                  "-3.7", "6", "7", "0", "400.9", "600", "300"};
const Values kValuesA = {888, 2, 3, 0, 200, 4, 5, 1, -3, 6, 7, 0, 400, 600, 300};
const QList<QByteArray> kFileB = {"956", "9", "8", "1", "100", "9",    "8",  "0",
                                  "50",  "9", "8", "1", "25",  "1200", "700"};
const Values kValuesB = {956, 9, 8, 1, 100, 9, 8, 0, 50, 9, 8, 1, 25, 1200, 700};
const QStringList kTyped = {"632", "3", "2", "1", "80", "3",   "2",  "1",
                            "81",  "3", "2", "1", "82", "900", "450"};

// Settings that no file of these tests holds, to see whether a load touched them.
PortSettings sentinelSettings() {
    PortSettings s;
    s.portAddress = 12345;
    s.axis[0].pulsesPerMm = 777;
    s.maxFeedSpeed = 42;
    return s;
}

// The answers of the question before an Apply that would drop edits.
const char* const kApplyAnswers[] = {"保存并应用", "放弃修改并应用", "取消"};

// Clicks the button of `box` with the text `text`; fails the test when there is none.
void answerWith(QMessageBox* box, const char* text) {
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == QString::fromUtf8(text)) {
            b->click();
            return;
        }
    }
    QFAIL(text);
}

}  // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    SettingsFile file_;
    SettingsStore store_{file_};
    PortSettings settings_;
    QString iniPath() const { return dir_.path() + "/CNC.ini"; }
    void writeIni(const QByteArray& bytes) {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readIni() const {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void open(std::function<void(SettingsDialog*)> action) {
        whenModal<SettingsDialog>(std::move(action));
        openSettingsWindow(nullptr, store_, settings_);
    }

private slots:
    void init() {
        QFile::remove(iniPath());
        file_ = SettingsFile{dir_.path().toStdString(), {}, {}, 0, {}};
        settings_ = sentinelSettings();
    }

    void formControlsAndLists() {
        SettingsDialog dialog(store_, settings_, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("端口设置"));
        QCOMPARE(dialog.size(), kSettingsClientSize);
        QVERIFY(dialog.isModal());

        const char* const names[kSettingsKeyCount] = {
            "组合框1",  "组合框2",  "组合框3",  "组合框4", "组合框5",
            "组合框9",  "组合框8",  "组合框7",  "组合框6", "组合框13",
            "组合框12", "组合框11", "组合框10", "编辑框2", "编辑框15"};
        const QPoint positions[kSettingsKeyCount] = {
            {80, 32},  {67, 14},  {67, 42},  {67, 70},  {67, 98},  {203, 14}, {203, 42}, {203, 70},
            {203, 98}, {347, 14}, {347, 42}, {347, 70}, {347, 98}, {102, 12}, {102, 44}};
        const QStringList pins = {"2", "3", "4", "5", "6", "7", "8", "9"};
        const QStringList lists[kSettingsKeyCount] = {{"632", "888", "956"},
                                                      pins,
                                                      pins,
                                                      {"0", "1"},
                                                      {},
                                                      pins,
                                                      pins,
                                                      {"0", "1"},
                                                      {},
                                                      pins,
                                                      pins,
                                                      {"0", "1"},
                                                      {},
                                                      {},
                                                      {}};
        for (int i = 0; i < kSettingsKeyCount; ++i) {
            QWidget* field = dialog.field(i);
            QCOMPARE(field->objectName(), QString::fromUtf8(names[i]));
            QCOMPARE(field->pos(), positions[i]);
            QCOMPARE(dialog.fieldText(i), QString());  // empty at creation
            if (auto* combo = qobject_cast<QComboBox*>(field)) {
                QCOMPARE(combo->size(), QSize(40, 20));
                QVERIFY(combo->isEditable());
                QCOMPARE(combo->currentIndex(), -1);
                QStringList items;
                for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
                QCOMPARE(items, lists[i]);
            } else {
                QCOMPARE(field->size(), QSize(56, 16));
            }
            QCOMPARE(field->toolTip(), QString());  // tips come with the opening
        }

        struct Placed {
            const char* name;
            QRect geometry;
            const char* text;
        };
        const Placed placed[] = {
            {"分组框3", {3, 8, 445, 80}, ""},          {"分组框1", {2, 94, 448, 128}, ""},
            {"分组框2", {2, 223, 240, 80}, ""},        {"标签21", {16, 91, 48, 16}, "输出设置"},
            {"按钮1", {272, 240, 36, 20}, "保存"},     {"按钮3", {324, 240, 36, 20}, "应用"},
            {"按钮2", {376, 240, 36, 20}, "取消"},     {"图片框1", {254, 11, 184, 64}, ""},
            {"标签1", {16, 34, 56, 16}, "并口地址："}, {"标签9", {146, 102, 54, 16}, "Y脉冲数 "},
            {"标签20", {391, 100, 40, 16}, "个/mm"},   {"标签15", {22, 44, 80, 16}, "最大铣削速度"},
        };
        for (const Placed& p : placed) {
            auto* w = dialog.findChild<QWidget*>(QString::fromUtf8(p.name));
            QVERIFY2(w != nullptr, p.name);
            QCOMPARE(w->geometry(), p.geometry);
            if (auto* label = qobject_cast<QLabel*>(w); label && *p.text) {
                QCOMPARE(label->text(), QString::fromUtf8(p.text));
            }
            if (auto* b = qobject_cast<QPushButton*>(w))
                QCOMPARE(b->text(), QString::fromUtf8(p.text));
        }
        auto* picture = dialog.findChild<QLabel*>(QStringLiteral("图片框1"));
        QCOMPARE(picture->pixmap().size(), QSize(184, 62));  // 295 x 100 kept in proportion
    }

    void openingShowsLoadedIntegersAndTips() {
        writeIni(iniWith(kFileA));
        QStringList shown;
        QStringList tips;
        int portItem = -2;
        QString pathTip;
        bool pathFits = false;
        open([&](SettingsDialog* dialog) {
            // The file being edited, in the free corner under the buttons, in full as the tip.
            auto* path = dialog->findChild<QLabel*>(QStringLiteral("settingsPathLabel"));
            if (path != nullptr) {
                pathTip = path->toolTip();
                pathFits = QRect(QPoint(), kSettingsClientSize).contains(path->geometry()) &&
                           path->geometry().top() > 260 && path->geometry().left() > 242 &&
                           path->fontMetrics().horizontalAdvance(path->text()) <= path->width() &&
                           path->text().endsWith(QStringLiteral("CNC.ini"));
            }
            for (int i = 0; i < kSettingsKeyCount; ++i) shown << dialog->fieldText(i);
            for (const char* name : {"组合框1", "分组框1", "图片框1"}) {
                tips << dialog->findChild<QWidget*>(QString::fromUtf8(name))->toolTip();
            }
            portItem = qobject_cast<QComboBox*>(dialog->field(0))->currentIndex();
            button(dialog, "按钮2")->click();
        });
        // 400.9 shows as 400 and -3.7 as -3: the fields show what was loaded, not the file.
        QStringList expected;
        for (int32_t v : kValuesA) expected << QString::number(v);
        QCOMPARE(shown, expected);
        QCOMPARE(portItem, 1);  // 888 is the second address of the list
        QCOMPARE(tips,
                 QStringList({"并口地址378H=888", "并口输出端子选择", "此图为并口输出端子排列"}));
        QCOMPARE(fieldsOf(settings_), kValuesA);  // the reload at opening stays after Cancel
        QCOMPARE(pathTip, iniPath());
        QVERIFY(pathFits);
    }

    // Each way of leaving the window, with the file changed behind the open window (A at
    // opening, B at the time of the button) and every field edited.
    void effectOfEachAction_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fileGetsFields");
        QTest::addColumn<bool>("settingsFromFileNow");
        QTest::newRow("Save 保存") << "按钮1" << true << false;
        QTest::newRow("Apply 应用") << "按钮3" << false << true;
        QTest::newRow("Cancel 取消") << "按钮2" << false << false;
        QTest::newRow("Escape key") << "escape" << false << false;
        QTest::newRow("window close") << "close" << false << false;
    }
    void effectOfEachAction() {
        QFETCH(QString, action);
        QFETCH(bool, fileGetsFields);
        QFETCH(bool, settingsFromFileNow);
        writeIni(iniWith(kFileA));
        bool wasOpen = false;
        open([&](SettingsDialog* dialog) {
            QCOMPARE(fieldsOf(settings_), kValuesA);  // opening reloaded the file
            writeIni(iniWith(kFileB));
            for (int i = 0; i < kSettingsKeyCount; ++i) dialog->setFieldText(i, kTyped[i]);
            if (action == "escape") {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else if (action == "close") {
                dialog->close();
            } else {
                // Apply asks first about the edits: they are dropped.
                if (action == "按钮3")
                    whenModal<QMessageBox>(
                        [](QMessageBox* ask) { answerWith(ask, "放弃修改并应用"); });
                button(dialog, action.toUtf8().constData())->click();
            }
            wasOpen = dialog->isVisible();
        });
        QVERIFY(!wasOpen);  // every action closes the window
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        if (fileGetsFields) {
            QList<QByteArray> typed;
            for (const QString& t : kTyped) typed << t.toUtf8();
            QCOMPARE(readIni(), iniWith(typed));  // in place; the other section kept
        } else {
            QCOMPARE(readIni(), iniWith(kFileB));
        }
        QCOMPARE(fieldsOf(settings_), settingsFromFileNow ? kValuesB : kValuesA);
    }

    // Apply reads the file, so edits not saved would silently be lost: with edits it asks
    // first. Save and apply writes them and puts them in force; discard puts the file's
    // values in force; cancel goes back to the window with the edits. Without edits it
    // asks nothing.
    void applyAsksBeforeDroppingEdits_data() {
        QTest::addColumn<int>("answer");  // 0 save and apply, 1 discard, 2 cancel, -1 no edits
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("fileGetsField");
        QTest::newRow("save and apply") << 0 << true << true << true;
        QTest::newRow("discard and apply") << 1 << true << true << false;
        QTest::newRow("cancel") << 2 << true << false << false;
        QTest::newRow("no edits") << -1 << false << true << false;
    }
    void applyAsksBeforeDroppingEdits() {
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(bool, fileGetsField);
        writeIni(iniWith(kFileA));
        bool wasAsked = false;
        bool stillOpen = false;
        QString question;
        QStringList tips;
        open([&](SettingsDialog* dialog) {
            for (const char* name : {"按钮1", "按钮3"}) tips << button(dialog, name)->toolTip();
            if (answer >= 0) dialog->setFieldText(13, QStringLiteral("1234"));
            if (answer >= 0) {
                whenModal<QMessageBox>([&](QMessageBox* ask) {
                    wasAsked = true;
                    question = ask->text();
                    answerWith(ask, kApplyAnswers[answer]);
                });
            }
            button(dialog, "按钮3")->click();
            stillOpen = dialog->isVisible();
            if (stillOpen) QCOMPARE(dialog->fieldText(13), QStringLiteral("1234"));
        });
        QCOMPARE(wasAsked, asked);
        if (asked) QVERIFY(question.contains(QStringLiteral("还没有保存")));
        QCOMPARE(stillOpen, !closed);
        QCOMPARE(readIni().contains("=1234"), fileGetsField);
        if (closed) QCOMPARE(settings_.maxFeedSpeed, fileGetsField ? 1234 : 600);
        for (const QString& tip : tips) QVERIFY(tip.contains(QStringLiteral("生效")));
    }

    void withoutFileFieldsStayEmptyAndApplyChangesNothing() {
        QStringList shown;
        QString tip;
        open([&](SettingsDialog* dialog) {
            for (int i = 0; i < kSettingsKeyCount; ++i) shown << dialog->fieldText(i);
            tip = dialog->field(0)->toolTip();
            dialog->setFieldText(0, "888");
            whenModal<QMessageBox>([](QMessageBox* ask) { answerWith(ask, "放弃修改并应用"); });
            button(dialog, "按钮3")->click();
        });
        QCOMPARE(shown, QStringList(kSettingsKeyCount, QString()));
        QCOMPARE(tip, QStringLiteral("并口地址378H=888"));
        QCOMPARE(fieldsOf(settings_), fieldsOf(sentinelSettings()));
        QVERIFY(!QFile::exists(iniPath()));
    }

    // Without a CNC.ini the window offers the sample settings: they fill the fields, and
    // only Save writes them.
    void withoutFileTheSampleCanBeTakenAndIsWrittenOnlyBySave_data() {
        QTest::addColumn<QString>("close");
        QTest::newRow("then Cancel") << "按钮2";
        QTest::newRow("then Save") << "按钮1";
    }
    void withoutFileTheSampleCanBeTakenAndIsWrittenOnlyBySave() {
        QFETCH(QString, close);
        bool offered = false;
        bool fileBeforeSave = true;
        QString feed;
        open([&](SettingsDialog* dialog) {
            QPushButton* sample = button(dialog, "示例设置按钮");
            offered = sample != nullptr && sample->isVisible();
            if (!offered) return;
            sample->click();
            feed = dialog->fieldText(index(SettingsKey::MaxFeedSpeed));
            fileBeforeSave = QFile::exists(iniPath());
            button(dialog, close.toUtf8().constData())->click();
        });
        QVERIFY(offered);
        QVERIFY(!feed.isEmpty());
        QVERIFY(!fileBeforeSave);
        QCOMPARE(QFile::exists(iniPath()), close == QStringLiteral("按钮1"));
    }

    // Without a CNC.ini, 保存 on the machine settings window would write a file holding
    // only its own keys, and every one of the fifteen would then load as 0: it writes the
    // port window's fields with them, sample-filled or typed, or refuses and writes nothing.
    void machineSaveWithoutFileWritesTheFifteenOrRefuses_data() {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("written");
        QTest::newRow("fields empty") << "empty" << false;
        QTest::newRow("one field empty") << "partly" << false;
        QTest::newRow("sample taken") << "sample" << true;
        QTest::newRow("typed") << "typed" << true;
    }
    void machineSaveWithoutFileWritesTheFifteenOrRefuses() {
        QFETCH(QString, fill);
        QFETCH(bool, written);
        bool machineSaved = !written;
        QString machineNote;
        test::SettingsTexts fields;
        open([&](SettingsDialog* dialog) {
            if (fill == QStringLiteral("sample")) button(dialog, "示例设置按钮")->click();
            if (fill == QStringLiteral("typed") || fill == QStringLiteral("partly")) {
                for (int i = 0; i < kSettingsKeyCount; ++i) dialog->setFieldText(i, kTyped[i]);
            }
            if (fill == QStringLiteral("partly")) dialog->setFieldText(13, QString());
            for (int i = 0; i < kSettingsKeyCount; ++i) fields[i] = dialog->savedTexts()[i];
            whenModal<MachineSettingsDialog>([&](MachineSettingsDialog* machine) {
                button(machine, "机床设置保存")->click();
                machineSaved = machine->saved();
                machineNote = machine->noteText();
            });
            button(dialog, "机床设置按钮")->click();
            button(dialog, "按钮2")->click();
        });
        QCOMPARE(machineSaved, written);
        QCOMPARE(QFile::exists(iniPath()), written);
        if (!written) {
            QVERIFY2(machineNote.startsWith(QStringLiteral("未保存：")), qPrintable(machineNote));
            return;
        }
        PortSettings loaded;
        QVERIFY(loadPortSettings(file_, loaded));
        Values expected{};
        for (int i = 0; i < kSettingsKeyCount; ++i) {
            expected[i] = QByteArray::fromStdString(fields[i]).toInt();
        }
        QCOMPARE(fieldsOf(loaded), expected);
        QVERIFY(loaded.maxFeedSpeed > 0);
    }

    void withAFileNoSampleIsOffered() {
        writeIni(iniWith(kFileA));
        bool offered = true;
        open([&](SettingsDialog* dialog) {
            QPushButton* sample = button(dialog, "示例设置按钮");
            offered = sample != nullptr && sample->isVisible();
        });
        QVERIFY(!offered);
    }

    void withoutFileSaveCreatesTheSection() {
        open([&](SettingsDialog* dialog) {
            dialog->setFieldText(0, "888");
            dialog->setFieldText(4, "400");
            button(dialog, "按钮1")->click();
        });
        QVERIFY(QFile::exists(iniPath()));
        QCOMPARE(fieldsOf(settings_), fieldsOf(sentinelSettings()));  // Save loads nothing
        PortSettings loaded = sentinelSettings();
        QVERIFY(loadPortSettings(file_, loaded));
        // The thirteen fields left empty were saved as empty values and load as 0.
        QCOMPARE(fieldsOf(loaded), (Values{888, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        const QByteArray ini = readIni();
        QVERIFY(ini.contains(kSection));
        for (std::string_view key : test::kKeysGbk) {
            QVERIFY2(ini.contains(bytesOf(key) + "="), bytesOf(key).constData());
        }
    }

    void typed400_9IsSavedAsTextAndShownAs400NextTime() {
        writeIni(iniWith(kFileA));
        open([&](SettingsDialog* dialog) {
            dialog->setFieldText(4, QString());
            QTest::keyClicks(qobject_cast<QComboBox*>(dialog->field(4))->lineEdit(), "400.9");
            button(dialog, "按钮1")->click();
        });
        QVERIFY(readIni().contains("X\xC2\xF6\xB3\xE5\xCA\xFD=400.9\r\n"));
        QCOMPARE(settings_.axis[0].pulsesPerMm, 200);  // still the value of the opening

        QString shown;
        open([&](SettingsDialog* dialog) {
            shown = dialog->fieldText(4);
            button(dialog, "按钮2")->click();
        });
        QCOMPARE(shown, QStringLiteral("400"));
        QCOMPARE(settings_.axis[0].pulsesPerMm, 400);
    }

    // A value holding a line break (pasted, or set by a program) must stay on its line:
    // otherwise it could end the section or add keys of its own to the file.
    void lineBreakInAFieldCannotBreakTheFile() {
        writeIni(iniWith(kFileA));
        const QString hostile = QStringLiteral("400\r\n[端口设置]\nX步进=9");
        open([&](SettingsDialog* dialog) {
            qobject_cast<QComboBox*>(dialog->field(4))->setEditText(hostile);
            dialog->setFieldText(1, "5");
            QCOMPARE(dialog->savedTexts()[4], std::string("400  [端口设置] X步进=9"));
            button(dialog, "按钮1")->click();
        });
        const QByteArray ini = readIni();
        QCOMPARE(ini.count(kSection), 1);
        QCOMPARE(ini.count("\n"), 2 + 1 + kSettingsKeyCount);  // no line was added
        PortSettings loaded;
        QVERIFY(loadPortSettings(file_, loaded));
        QCOMPARE(loaded.axis[0].pulsesPerMm, 400);
        QCOMPARE(loaded.axis[0].stepPin, 5);  // from its own field, not from the pasted text
    }

    // ---- What the window tells about the typed values.

    // The step delay runs a move about five times the typed speed; the hint shows the feed
    // that results with the typed X pulses per mm, and follows every edit.
    void speedHintsShowTheActualFeed_data() {
        QTest::addColumn<QString>("xPulses");
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("milling");
        QTest::addColumn<QString>("feedHint");
        QTest::addColumn<QString>("millingHint");
        struct Row {
            const char* name;
            const char* xPulses;
            const char* feed;
            const char* milling;
            const char* feedHint;
            const char* millingHint;
        };
        // 400/mm, 300 mm/min: delay 50 us, 10,000 steps/s, 1,500 mm/min; at 100 mm/min the
        // delay is 149.99.. us, truncated to 149: 3,356 steps/s, 503 mm/min.
        // 300/mm, 300 mm/min: delay trunc(66.7) = 66 us, 7,576 steps/s, 1,515 mm/min.
        const Row rows[] = {
            {"400 per mm", "400", "300", "100", "实际约 1500 mm/分钟", "实际约 503 mm/分钟"},
            {"300 per mm", "300", "300", "100", "实际约 1515 mm/分钟", "实际约 500 mm/分钟"},
            {"0 per mm", "0", "300", "100", "实际速度无法计算", "实际速度无法计算"},
        };
        for (const Row& r : rows) {
            QTest::newRow(r.name) << QString::fromUtf8(r.xPulses) << QString::fromUtf8(r.feed)
                                  << QString::fromUtf8(r.milling) << QString::fromUtf8(r.feedHint)
                                  << QString::fromUtf8(r.millingHint);
        }
    }
    void speedHintsShowTheActualFeed() {
        QFETCH(QString, xPulses);
        QFETCH(QString, feed);
        QFETCH(QString, milling);
        writeIni(iniWith(kFileA));
        SettingsDialog dialog(store_, settings_, nullptr);
        dialog.showPortSettings();
        QCOMPARE(dialog.speedHintText(13), QStringLiteral("实际约 3000 mm/分钟"));  // 200/mm, 600
        dialog.setFieldText(4, xPulses);
        dialog.setFieldText(13, feed);
        dialog.setFieldText(14, milling);
        QTEST(dialog.speedHintText(13), "feedHint");
        QTEST(dialog.speedHintText(14), "millingHint");
        QCOMPARE(dialog.fieldText(13), feed);  // the stored value stays as typed
    }

    // Values no machine uses are marked and explained, and still saved as typed.
    void outOfRangeValuesAreMarkedAndSavedAsTyped() {
        writeIni(iniWith(kFileB));
        SettingsDialog dialog(store_, settings_, nullptr);
        dialog.showPortSettings();
        QCOMPARE(dialog.noteText(), QString());
        for (int i = 0; i < kSettingsKeyCount; ++i) QVERIFY(!dialog.isMarked(i));
        const struct {
            int key;
            const char* text;
            const char* reason;
        } cases[] = {
            {1, "12", "X步进 12 超出 2–9"},
            {8, "0", "Y脉冲数 0 超出 1–100000"},
            {13, "200000", "最大进给速度 200000 超出 1–100000"},
            {0, "70000", "并口地址 70000 不是任何端口的地址（0 或 1–65535）"},
        };
        for (const auto& c : cases) {
            dialog.setFieldText(c.key, QString::fromUtf8(c.text));
            QVERIFY2(dialog.isMarked(c.key), c.text);
            QCOMPARE(dialog.noteText(),
                     QStringLiteral("仍按输入保存，但：") + QString::fromUtf8(c.reason));
            dialog.setFieldText(c.key, QString::fromLatin1(kFileB[c.key]));
            QVERIFY(!dialog.isMarked(c.key));
            QCOMPARE(dialog.noteText(), QString());
        }
        dialog.setFieldText(1, "12");
        QCOMPARE(dialog.noteText(), QStringLiteral("仍按输入保存，但：X步进 12 超出 2–9"));
        dialog.setFieldText(8, "0");  // a second problem is counted after the first
        QCOMPARE(dialog.noteText(),
                 QStringLiteral("仍按输入保存，但：X步进 12 超出 2–9（另有 1 项）"));
        dialog.setFieldText(8, QString::fromLatin1(kFileB[8]));
        dialog.saveSettings();
        QVERIFY(readIni().contains("X\xB2\xBD\xBD\xF8=12\r\n"));
    }

    // A speed that is no number would load as 0, and a G0 at speed 0 crawls and looks
    // hung: Save refuses it and says why where it can be read, and since nothing reached the
    // file, opening and cancelling the window again leaves the speed in force as it was.
    void aValueThatIsNoNumberIsRefusedAtSave() {
        writeIni(iniWith(kFileA));
        const QByteArray before = readIni();
        bool stillOpen = false;
        QString note;
        bool noteReadable = false;
        open([&](SettingsDialog* dialog) {
            dialog->setFieldText(13, "abc");
            QVERIFY(dialog->isMarked(13));
            button(dialog, "按钮1")->click();
            stillOpen = dialog->isVisible();
            note = dialog->noteText();
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("checkNote"));
            noteReadable = test::labelFitsAndIsUncovered(label);
            button(dialog, "按钮2")->click();
        });
        QVERIFY(stillOpen);
        QCOMPARE(note, QStringLiteral("设置未保存：最大进给速度 “abc” 不是数字"));
        QVERIFY(noteReadable);
        QCOMPARE(readIni(), before);
        open([&](SettingsDialog* dialog) { button(dialog, "按钮2")->click(); });
        QCOMPARE(settings_.maxFeedSpeed, 600);
    }

    // The reasons under the buttons are read in full, whichever the window says.
    void theNoteFitsBesideTheButtons() {
        writeIni(iniWith(kFileB));
        open([&](SettingsDialog* dialog) {
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("checkNote"));
            dialog->setFieldText(0, "70000");
            dialog->setFieldText(8, "0");
            QVERIFY2(test::labelFitsAndIsUncovered(label), qPrintable(label->text()));
            dialog->setFieldText(0, "888");
            dialog->setFieldText(8, "50");
            dialog->setFieldText(13, "abc");
            QVERIFY2(test::labelFitsAndIsUncovered(label), qPrintable(label->text()));
            button(dialog, "按钮2")->click();
        });
    }

    // A save that fails says so and why, keeps the window open and the file as it was.
    void failedSaveSaysWhyAndKeepsTheFile() {
        writeIni(iniWith(kFileA));
        const QByteArray before = readIni();
        SettingsDialog dialog(store_, settings_, nullptr);
        dialog.show();
        dialog.showPortSettings();
        dialog.setFieldText(4, "123");
        {
            FileWriteCalls full = systemFileWriteCalls();
            full.write = [](int, const void*, std::size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
            test::ScopedWriteCalls guard(std::move(full));
            dialog.saveSettings();
        }
        QCOMPARE(dialog.noteText(), QStringLiteral("设置未保存：磁盘已满"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(readIni(), before);
        dialog.saveSettings();  // the disk has room again
        QVERIFY(!dialog.isVisible());
        QVERIFY(readIni().contains("=123\r\n"));
    }

    // A CNC.ini the operator made read-only (folder writable) is never replaced, also when
    // the rename would be allowed; root, who may write anything, honours the mode too.
    void readOnlyFileIsNotReplaced() {
        writeIni(iniWith(kFileA));
        const QByteArray before = readIni();
        const QByteArray path = QFile::encodeName(iniPath());
        QCOMPARE(::chmod(path.constData(), 0444), 0);
        SettingsDialog dialog(store_, settings_, nullptr);
        dialog.show();
        dialog.showPortSettings();
        dialog.setFieldText(4, "123");
        dialog.saveSettings();
        QVERIFY(dialog.isVisible());
        QVERIFY2(dialog.noteText().startsWith(QStringLiteral("设置未保存：")),
                 qPrintable(dialog.noteText()));
        QCOMPARE(readIni(), before);
        struct stat info {};
        QCOMPARE(::stat(path.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0444u);
        ::chmod(path.constData(), 0644);
    }

    // Opened from a handler nested inside a move (every step dispatches events), the
    // window holds the move; the values reloaded at opening act from the next step.
    void aMoveWaitsWhileTheWindowIsOpen() {
        writeIni(iniWith(kFileA));
        settings_.axis[0].stepPin = 2;
        QList<int32_t> pinPerStep;
        int stepsWhileOpen = -1;
        QTimer::singleShot(0, [&] {
            const int before = pinPerStep.size();
            writeIni(iniWith(kFileB));  // the operator changed the file meanwhile
            whenModal<SettingsDialog>([&](SettingsDialog* dialog) {
                QTest::qWait(30);
                stepsWhileOpen = pinPerStep.size() - before;
                button(dialog, "按钮2")->click();
            });
            openSettingsWindow(nullptr, store_, settings_);
        });
        for (int step = 0; step < 4; ++step) {
            pinPerStep << settings_.axis[0].stepPin;  // the step reads its pin ...
            QCoreApplication::processEvents();        // ... and dispatches events
        }
        QCOMPARE(stepsWhileOpen, 0);
        QCOMPARE(pinPerStep, QList<int32_t>({2, 9, 9, 9}));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
