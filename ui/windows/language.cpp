// Choosing, remembering and installing the interface language.
#include "ui/windows/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <cstdlib>

#include "settings/settings_location.h"

// The compiled-in .qm files (resources/translations) live in a resource of the static
// vorlath_ui library; Q_INIT_RESOURCE must be used outside any namespace.
static void registerTranslations() { Q_INIT_RESOURCE(vorlath_translations); }

namespace vorlath {
namespace {

// The same vorlath.conf also holds lastProgramFolder, which the program file dialog writes.
constexpr const char* kLanguageKey = "language";
constexpr const char* kEnglishTranslation = ":/vorlath/i18n/vorlath_en.qm";

// Null and empty count alike, so an empty LC_ALL falls through to LC_MESSAGES.
bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::optional<Language> languageNamed(std::string_view name) {
    if (name == "zh") return Language::Chinese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

const char* languageName(Language language) { return language == Language::English ? "en" : "zh"; }

Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = isSet(lcAll) ? lcAll : isSet(lcMessages) ? lcMessages : lang;
    if (!isSet(locale)) return Language::Chinese;
    // For example: LC_ALL is "", LC_MESSAGES is null, and LANG is "en_GB.UTF-8". LANG is used, and
    // name[2] is '_', so the result is English. "enx" and "C" both give Chinese.
    const std::string_view name(locale);
    // "en", or "en" followed by a territory, codeset or modifier.
    const bool english = name.starts_with("en") &&
                         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
    return english ? Language::English : Language::Chinese;
}

Language chooseLanguage(std::optional<Language> option, std::optional<Language> remembered,
                        Language ofLocale) {
    if (option) return *option;
    if (remembered) return *remembered;
    return ofLocale;
}

std::string languageConfigPath(const char* xdgConfigHome, const char* home) {
    const std::string folder = userSettingsFolder(xdgConfigHome, home);
    // An empty path makes rememberedLanguage return nothing and rememberLanguage return false.
    return folder.empty() ? std::string() : folder + "/vorlath.conf";
}

std::string languageConfigPath() {
    return languageConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<Language> rememberedLanguage(const std::string& configPath) {
    if (configPath.empty() || !QFileInfo::exists(QString::fromStdString(configPath))) {
        return std::nullopt;
    }
    const QSettings file(QString::fromStdString(configPath), QSettings::IniFormat);
    // A missing or unknown value reaches languageNamed as text other than "zh" or "en", so it
    // gives nothing.
    return languageNamed(file.value(kLanguageKey).toString().toStdString());
}

bool rememberLanguage(const std::string& configPath, Language language) {
    if (configPath.empty()) return false;
    const QString path = QString::fromStdString(configPath);
    // The settings folder may not exist yet on a first start, so it is created before writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings file(path, QSettings::IniFormat);
    file.setValue(kLanguageKey, QString::fromLatin1(languageName(language)));
    // sync writes the file now, so status() reports a failed write to the caller.
    file.sync();
    return file.status() == QSettings::NoError;
}

InterfaceTexts::InterfaceTexts(Language language) {
    if (language == Language::English) {
        registerTranslations();
        // If loading fails, loaded_ is false, nothing is installed, and the Chinese source texts
        // stay on screen.
        loaded_ = ours_.load(QString::fromLatin1(kEnglishTranslation));
        if (loaded_) QCoreApplication::installTranslator(&ours_);
        return;
    }
    // Qt's own texts in Simplified Chinese when Debian's qt6-translations-l10n is
    // installed; English otherwise.
    if (qt_.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // This is installed only when Qt's Simplified Chinese qtbase file is found in Qt's
        // translations folder. Otherwise Qt's own dialogs stay in English.
        QCoreApplication::installTranslator(&qt_);
    }
}

InterfaceTexts::~InterfaceTexts() {
    // Both translators are removed unconditionally, because either one may not have been
    // installed.
    QCoreApplication::removeTranslator(&ours_);
    QCoreApplication::removeTranslator(&qt_);
}

}  // namespace vorlath
