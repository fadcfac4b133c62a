// The interface language: Chinese (the source texts) or English (a Qt translation), chosen
// at start-up from the command line, the operator's remembered choice and the locale.
#pragma once

#include <QTranslator>
#include <optional>
#include <string>
#include <string_view>

namespace vorlath {

enum class Language { Chinese, English };

// "zh" and "en", as `vorlath --lang` takes them; nothing for any other text.
std::optional<Language> languageNamed(std::string_view name);
const char* languageName(Language language);

// The language of the messages locale: the first set, non-empty one of LC_ALL, LC_MESSAGES
// and LANG (the C library's order). English when it names English ("en", "en_GB.UTF-8");
// anything else, "C", "POSIX" and no locale at all included, is Chinese. Null pointers
// stand for unset variables.
Language languageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The command line wins, then the choice made in the Help menu, then the locale.
Language chooseLanguage(std::optional<Language> option, std::optional<Language> remembered,
                        Language ofLocale);

// vorlath.conf in the user's settings folder ($XDG_CONFIG_HOME/vorlath, ~/.config/vorlath);
// empty when there is no such folder. Never CNC.ini: that file holds the machine's settings.
std::string languageConfigPath(const char* xdgConfigHome, const char* home);
// The same for this process's environment.
std::string languageConfigPath();

// The choice remembered in `configPath`; nothing when there is none or it is unreadable.
std::optional<Language> rememberedLanguage(const std::string& configPath);
// Remembers `language` for the next start; false when the file could not be written.
bool rememberLanguage(const std::string& configPath, Language language);

// Loads and installs the texts of `language` for the whole application: for English our
// translation; for Chinese Qt's own Chinese texts (file dialog, standard buttons), when
// installed. Lives as long as the texts are shown.
class InterfaceTexts {
public:
    explicit InterfaceTexts(Language language);
    ~InterfaceTexts();
    InterfaceTexts(const InterfaceTexts&) = delete;
    InterfaceTexts& operator=(const InterfaceTexts&) = delete;

    // False when the English translation was asked for and could not be loaded.
    bool loaded() const { return loaded_; }

private:
    QTranslator ours_;
    QTranslator qt_;
    bool loaded_ = true;
};

}  // namespace vorlath
