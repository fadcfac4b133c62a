// The Help menu's language item: the operator picks the interface language of the next start.
#pragma once

#include <string>

class QWidget;

namespace vorlath {

// Asks for the language in a message box over `parent` (named "界面语言") and remembers the
// answer in `configPath` (see languageConfigPath); the running window keeps its texts, the
// box says the choice applies from the next start. Cancel changes nothing.
void askInterfaceLanguage(QWidget* parent, const std::string& configPath);

}  // namespace vorlath
