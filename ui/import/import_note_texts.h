// The importer's notes and refusals in the interface language: each code's Chinese text
// (the source of the translation) with its parameters filled in.
#pragma once

#include <QString>

#include "importer/import_messages.h"

namespace vorlath {

// The Chinese text of a code, with %1.. where its parameters go (the translation's source).
const char* importNoteSource(NoteCode code);

// The message translated, parameters and subject filled in ("G2：圆弧半径为0").
QString importNoteText(const NoteMessage& message);

// Messages translated and joined ("；" in Chinese, "; " in English).
QString importNoteText(const std::vector<NoteMessage>& messages);

}  // namespace vorlath
