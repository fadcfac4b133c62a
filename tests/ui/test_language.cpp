// The interface language: the choice from locale, option and remembered setting; the English
// texts in the windows; Chinese by default; a translation that is complete and current.
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "tests/ui/controller_fixture.h"
#include "tests/ui/modal_helpers.h"
#include "ui/import/import_note_texts.h"
#include "ui/port_test/port_test_window.h"
#include "ui/windows/dialog_resources.h"
#include "ui/windows/language.h"
#include "ui/windows/lower_layer_texts.h"

using namespace vorlath;
using vorlath::test::Controller;

namespace {

// Maps the data rows' "<unset>" marker to a null pointer, so a row can tell an absent variable
// from an empty one. An empty QByteArray still yields a pointer to "", which is how the "empty
// LC_ALL counts as unset" row reaches languageOfLocale.
const char* orNull(const QByteArray& value) {
    return value == "<unset>" ? nullptr : value.constData();
}

// Gives the top-level menu titles in menu-bar order, mnemonic markers included, so they can be
// compared whole against the two lists below.
QStringList menuTitles(MainWindow& window) {
    QStringList titles;
    for (QAction* menu : window.menuBar()->actions()) titles << menu->text();
    return titles;
}

// Both lists keep one order and one mnemonic letter per menu, so one comparison checks the
// language and the menu order together.
const QStringList kChineseMenus = {"文件(&F)", "视图(&V)", "设置(&S)", "机床(&M)", "帮助(&H)"};
const QStringList kEnglishMenus = {"&File", "&View", "&Settings", "&Machine", "&Help"};

// The %1..%9 markers of a text, sorted, so a translation can be checked to keep them all.
QStringList placeholders(const QString& text) {
    QStringList found;
    // The pattern is a percent sign and a single digit, so "%12" is seen as "%1". The list is
    // sorted but not deduplicated: a source that uses %1 twice needs a translation that also uses
    // it twice.
    for (const auto& m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text)) {
        found << m.captured();
    }
    found.sort();
    return found;
}

// Pinning to CPU 1 refused (EPERM) and SCHED_FIFO asked for: the caller says how that went.
RealtimeGrant pinRefusedGrant() {
    // fifoGranted stays at its default here; each caller sets the outcome it tests.
    RealtimeGrant grant;
    grant.cpuRequested = true;
    grant.cpu = 1;
    grant.cpuError = EPERM;
    grant.fifoRequested = true;
    return grant;
}

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Precedence is LC_ALL, then LC_MESSAGES, then LANG, and an empty value is skipped. Only a
    // language part of exactly "en" picks English, with or without a territory, codeset or
    // modifier. So "eo" and "enx" do not. Every other value, including C, POSIX and no locale at
    // all, gives Chinese.
    void localeChoosesLanguage_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("english");
        const QByteArray unset = "<unset>";
        QTest::newRow("no locale at all") << unset << unset << unset << false;
        QTest::newRow("LANG=C") << unset << unset << QByteArray("C") << false;
        QTest::newRow("LANG=C.UTF-8") << unset << unset << QByteArray("C.UTF-8") << false;
        QTest::newRow("LANG=POSIX") << unset << unset << QByteArray("POSIX") << false;
        QTest::newRow("LANG=zh_CN.UTF-8") << unset << unset << QByteArray("zh_CN.UTF-8") << false;
        QTest::newRow("LANG=de_DE.UTF-8") << unset << unset << QByteArray("de_DE.UTF-8") << false;
        QTest::newRow("LANG=en_US.UTF-8") << unset << unset << QByteArray("en_US.UTF-8") << true;
        QTest::newRow("LANG=en") << unset << unset << QByteArray("en") << true;
        QTest::newRow("LANG=en_GB@euro") << unset << unset << QByteArray("en_GB@euro") << true;
        QTest::newRow("LANG=eo (not English)") << unset << unset << QByteArray("eo") << false;
        QTest::newRow("LANG=enx (not English)") << unset << unset << QByteArray("enx") << false;
        QTest::newRow("LC_ALL=C over LANG=en_US")
            << QByteArray("C") << unset << QByteArray("en_US.UTF-8") << false;
        QTest::newRow("LC_ALL=en_US over LC_MESSAGES=zh_CN")
            << QByteArray("en_US.UTF-8") << QByteArray("zh_CN.UTF-8") << unset << true;
        QTest::newRow("LC_MESSAGES=en_US over LANG=zh_CN")
            << unset << QByteArray("en_US.UTF-8") << QByteArray("zh_CN.UTF-8") << true;
        QTest::newRow("empty LC_ALL counts as unset")
            << QByteArray("") << QByteArray("") << QByteArray("en_US.UTF-8") << true;
    }

    void localeChoosesLanguage() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(bool, english);
        // Each column goes through orNull, so "<unset>" reaches languageOfLocale as a null
        // pointer.
        QCOMPARE(languageOfLocale(orNull(lcAll), orNull(lcMessages), orNull(lang)),
                 english ? Language::English : Language::Chinese);
    }

    void optionOverRememberedOverLocale() {
        // Only the exact lower-case names are accepted. Case variants, full names and locale
        // strings all give no value.
        QCOMPARE(languageNamed("en"), std::optional(Language::English));
        QCOMPARE(languageNamed("zh"), std::optional(Language::Chinese));
        for (const char* bad : {"", "EN", "english", "zh_CN", "fr"}) {
            QVERIFY2(!languageNamed(bad).has_value(), bad);
        }
        const auto en = std::optional(Language::English);
        const auto zh = std::optional(Language::Chinese);
        // The option wins over the remembered choice, and the remembered choice wins over the
        // locale. The third argument is used only when both optionals are empty, as in the last
        // line.
        QCOMPARE(chooseLanguage(zh, en, Language::English), Language::Chinese);
        QCOMPARE(chooseLanguage(std::nullopt, en, Language::Chinese), Language::English);
        QCOMPARE(chooseLanguage(std::nullopt, zh, Language::English), Language::Chinese);
        QCOMPARE(chooseLanguage(std::nullopt, std::nullopt, Language::English), Language::English);
    }

    // The choice lives in vorlath.conf of the user's settings folder, created when missing,
    // and nowhere else.
    void choiceIsRememberedInTheUserFolder() {
        QTemporaryDir home;
        const std::string xdg = home.filePath(QStringLiteral("config")).toStdString();
        // With a config folder given, the path is that folder plus vorlath/vorlath.conf. Neither
        // the folder nor the file exists yet at this point.
        const std::string path = languageConfigPath(xdg.c_str(), nullptr);
        QCOMPARE(QString::fromStdString(path),
                 home.filePath(QStringLiteral("config/vorlath/vorlath.conf")));
        // A missing file reads as no choice, not as an error.
        QCOMPARE(rememberedLanguage(path), std::nullopt);
        QVERIFY(rememberLanguage(path, Language::English));
        QCOMPARE(rememberedLanguage(path), std::optional(Language::English));
        QVERIFY(rememberLanguage(path, Language::Chinese));
        QCOMPARE(rememberedLanguage(path), std::optional(Language::Chinese));
        // After two writes the folder holds only the config file, so rememberLanguage leaves no
        // other file beside it.
        QCOMPARE(QDir(home.filePath(QStringLiteral("config/vorlath"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("vorlath.conf")});

        QFile garbage(QString::fromStdString(path));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("[General]\nlanguage=klingon\n");
        garbage.close();
        // An unknown value reads back as no choice, so chooseLanguage falls through to the locale.
        QCOMPARE(rememberedLanguage(path), std::nullopt);
        QVERIFY(!rememberLanguage(std::string(), Language::English));  // no user folder
    }

    void defaultIsChineseUnderChineseAndCLocales() {
        for (const char* lang : {"zh_CN.UTF-8", "C"}) {
            QCOMPARE(chooseLanguage(std::nullopt, std::nullopt,
                                    languageOfLocale(nullptr, nullptr, lang)),
                     Language::Chinese);
        }
        // The window language comes from the locale function, as at a real start with no option
        // and no remembered choice.
        Controller c({.language = languageOfLocale(nullptr, nullptr, "zh_CN.UTF-8")});
        QVERIFY(c.start());
        QCOMPARE(menuTitles(c.window()), kChineseMenus);
        // Controls are looked up by their form names, which stay Chinese whatever the interface
        // language.
        QCOMPARE(c.find<QAbstractButton>("按钮7")->text(), QStringLiteral("开始"));
    }

    void englishWindowTexts() {
        Controller c({.language = Language::English});
        QVERIFY(c.start());
        QCOMPARE(menuTitles(c.window()), kEnglishMenus);
        QCOMPARE(c.menuItem("&Help", "&About") != nullptr, true);
        QCOMPARE(c.find<QAbstractButton>("按钮7")->text(), QStringLiteral("Start"));
        QCOMPARE(c.find<QAbstractButton>("急停")->toolTip(),
                 QStringLiteral("Stop the motion at once (Esc)"));
        // The immediate stop button and the E-stop input go by different names.
        QCOMPARE(c.find<QAbstractButton>("急停")->text(), QStringLiteral("Halt"));
        QCOMPARE(PortTestWindow::inputRoleText(InputRole::EStop), QStringLiteral("E-stop"));
        // Form names stay: tests and the issues speak of the same controls in any language.
        QVERIFY(c.find<QLabel>("标签5") != nullptr);
        QCOMPARE(c.find<QLabel>("标签5")->text(), QStringLiteral("Line:"));
    }

    // Texts made below the window layer reach the operator translated: every warning of the
    // check's table (a warning added there without a translation fails here) and the
    // real-time grant.
    void lowerLayerTextsInEnglish() {
        InterfaceTexts texts(Language::English);
        // The English texts are in force only while this object exists, and only if loading
        // succeeded. Without them every warning would equal its source and fail below.
        QVERIFY(texts.loaded());
        for (int i = 0; i < kWarningCodeCount; ++i) {
            const WarningInfo& info = warningInfo(static_cast<WarningCode>(i));
            const QString text = warningText(info);
            // A warning whose English equals the table's own text has no translation. The
            // warning's code is printed to name it.
            QVERIFY2(text != QString::fromUtf8(info.text.data(), qsizetype(info.text.size())),
                     info.code.data());
            QVERIFY2(!text.isEmpty(), info.code.data());
        }
        RealtimeGrant grant = pinRefusedGrant();
        grant.fifoGranted = true;
        grant.fifoPriority = 50;
        // CPU 1 refused with EPERM is described as "not permitted". The FIFO request, granted at
        // priority 50, is appended after it.
        QCOMPARE(realtimeText(grant),
                 QStringLiteral("Real time: not pinned to CPU 1 (not permitted), SCHED_FIFO 50"));
    }

    // Every note of the importer in both languages: in English exactly the importer's own text
    // (a code added there without a translation, or with other wording, fails here); in
    // Chinese the table's text, with the parameters in the same places.
    void importNotesInBothLanguages() {
        // One sample per note code. Each parameter is filled with a distinct two-letter value
        // ("aa", "bb", ...), so a dropped or duplicated parameter shows up in the text.
        std::vector<NoteMessage> samples;
        for (std::size_t i = 0; i < noteForms().size(); ++i) {
            NoteMessage message{static_cast<NoteCode>(i)};
            const std::size_t params = paramNames(noteForms()[i]).size();
            for (std::size_t p = 0; p < params; ++p)
                message.args.push_back(std::string(2, static_cast<char>('a' + p)));
            samples.push_back(message);
        }
        // The subject takes a separate path, so it gets a sample of its own.
        NoteMessage withSubject{NoteCode::ArcRadiusZero};
        withSubject.subject = "G2";
        samples.push_back(withSubject);
        for (const NoteMessage& m : samples) {
            // No InterfaceTexts exists yet in this test, so this is the Chinese text.
            const QString chinese = importNoteText(m);
            // A marker left in the text means a parameter was never substituted.
            QVERIFY2(!chinese.contains(QRegularExpression(QStringLiteral("%\\d"))),
                     qPrintable(chinese));
            for (const std::string& arg : m.args) {
                QVERIFY2(chinese.contains(QString::fromStdString(arg)), qPrintable(chinese));
            }
        }
        // The subject leads, followed by a full-width colon.
        QCOMPARE(importNoteText(withSubject), QStringLiteral("G2：圆弧半径为0"));
        // A list of notes is joined with a full-width semicolon.
        QCOMPARE(importNoteText(std::vector<NoteMessage>{{NoteCode::Comment}, {NoteCode::Empty}}),
                 QStringLiteral("注释；空行"));
        InterfaceTexts texts(Language::English);
        QVERIFY(texts.loaded());
        for (const NoteMessage& m : samples) {
            // In English the result must equal the importer's own wording byte for byte, for
            // single notes and for the joined list.
            QCOMPARE(importNoteText(m).toStdString(), englishText(m));
        }
        QCOMPARE(importNoteText(samples).toStdString(), englishText(samples));
    }

    // The pictures and the help page with texts of their own have English twins, named by
    // the translation of their resource paths.
    void englishPicturesAndHelpPageExist() {
        // The resources must be registered before QPixmap and QFile look up the English paths
        // below.
        initDialogResources();
        InterfaceTexts texts(Language::English);
        // Each translated path is that resource's English twin. The context strings must match the
        // ones the window code translates under.
        const QString splash =
            QCoreApplication::translate("vorlath::SplashPicture", kSplashPicture);
        const QString page = QCoreApplication::translate("vorlath::HelpPage", kSupportPage);
        QVERIFY(splash != QString::fromLatin1(kSplashPicture));
        QVERIFY(page != QString::fromLatin1(kSupportPage));
        QVERIFY2(!QPixmap(splash).isNull(), qPrintable(splash));
        // The page is taken as a URL; its path with a leading ':' opens it from the Qt resources.
        QFile html(QLatin1Char(':') + QUrl(page).path());
        QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(page));
        QVERIFY(html.readAll().contains("lang=\"en\""));
    }

    // With no InterfaceTexts loaded, each warning shows exactly its table text.
    void lowerLayerTextsInChineseMatchTheirSources() {
        for (int i = 0; i < kWarningCodeCount; ++i) {
            const WarningInfo& info = warningInfo(static_cast<WarningCode>(i));
            QCOMPARE(warningText(info),
                     QString::fromUtf8(info.text.data(), qsizetype(info.text.size())));
        }
        RealtimeGrant grant = pinRefusedGrant();
        grant.fifoError = EINVAL;
        // In Chinese the window shows exactly what describeRealtime produces, here with a FIFO
        // error instead of a grant.
        QCOMPARE(realtimeText(grant).toStdString(), describeRealtime(grant));
        // A default grant that requested nothing gives an empty text.
        QCOMPARE(realtimeText(RealtimeGrant{}), QString());
    }

    // The Help menu's item writes the choice for the next start and leaves the running
    // window as it is; CNC.ini is not touched.
    void helpMenuRemembersTheLanguageForTheNextStart() {
        QTemporaryDir config;
        const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
        // The remembered choice goes to a temporary config folder. The old value is put back at
        // the end.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        Controller c;
        QVERIFY(c.start());
        QFile ini(c.folder.filePath(QStringLiteral("CNC.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // CNC.ini's bytes are recorded before the menu item runs, for the byte comparison at the
        // end.
        const QByteArray iniBefore = ini.readAll();
        ini.close();

        QString question;
        // The handler is set before the trigger, because the box runs modally and blocks until it
        // is answered. It presses the button named "en".
        test::whenModal<QMessageBox>([&question](QMessageBox* box) {
            question = box->text();
            box->findChild<QPushButton*>(QStringLiteral("en"))->click();
        });
        // The item's text is in both languages, so it can be found whichever language is showing.
        c.menuItem("帮助(&H)", "界面语言 / Language…")->trigger();
        QVERIFY(question.contains(QStringLiteral("下次启动")));
        QCOMPARE(rememberedLanguage(languageConfigPath()), std::optional(Language::English));
        // The running window keeps Chinese: the choice takes effect only at the next start.
        QCOMPARE(menuTitles(c.window()), kChineseMenus);

        // Cancelling writes nothing, so English from the first answer stays.
        test::whenModal<QMessageBox>([](QMessageBox* box) { box->reject(); });  // cancel
        c.menuItem("帮助(&H)", "界面语言 / Language…")->trigger();
        QCOMPARE(rememberedLanguage(languageConfigPath()), std::optional(Language::English));

        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), iniBefore);
        // isNull tells an unset variable from an empty one, so an unset variable is removed again
        // rather than left set to empty.
        if (oldXdg.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", oldXdg);
        }
    }

    // lupdate over the sources into a copy of the translation: a text added to the code shows
    // up as unfinished, one removed from it as vanished. Every text must be translated, keep
    // its %1 markers, and the file must hold nothing the code no longer has.
    void translationIsCompleteAndCurrent() {
        QTemporaryDir scratch;
        // lupdate rewrites its -ts file, so it works on a copy and the project's file is left
        // unchanged.
        const QString ts = scratch.filePath(QStringLiteral("vorlath_en.ts"));
        QVERIFY(QFile::copy(QStringLiteral(VORLATH_TS_FILE), ts));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // "-locations none" keeps line moves from counting as changes. Only .cpp and .h files
        // under ui are scanned, with the source root on the include path.
        lupdate.start(
            QStringLiteral(VORLATH_LUPDATE),
            {QStringLiteral("-I"), QStringLiteral(VORLATH_SOURCE_DIR), QStringLiteral("-locations"),
             QStringLiteral("none"), QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
             QStringLiteral(VORLATH_SOURCE_DIR "/ui"), QStringLiteral("-ts"), ts});
        // lupdate is allowed up to 120 seconds, and any nonzero exit fails the test.
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);

        QFile file(ts);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString context;
        QString source;
        int messages = 0;
        QStringList problems;
        // In the .ts XML, <name> sets the current context and <source> comes before its
        // <translation>. So when a translation is reached, both hold that message's context and
        // source.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString text = xml.readElementText();
                const QString where = context + QLatin1Char(' ') + source;
                // lupdate marks new texts "unfinished" and dropped ones "vanished". Any type
                // attribute is a problem. Each message reports only its first problem, checked in
                // the order type, empty, markers.
                if (!type.isEmpty())
                    problems << type + QLatin1String(": ") + where;
                else if (text.isEmpty())
                    problems << QLatin1String("empty: ") + where;
                else if (placeholders(text) != placeholders(source))
                    problems << QLatin1String("markers differ: ") + where;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // More than 200 messages guards against an lupdate run that found no texts, which would
        // otherwise pass with no problems.
        QVERIFY(messages > 200);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
