// Where the open-program dialog starts and what it lists.
#pragma once

#include <QString>
#include <string>

namespace vorlath {

// The dialog's start folder: the folder of the program open now; else the folder the last
// program was chosen from (kept across starts); else the installed sample programs, so a
// first start shows something to open; else the folder of CNC.ini. Empty arguments are
// skipped, and so are remembered or sample folders that no longer exist.
QString programDialogFolder(const QString& currentFile, const QString& remembered,
                            const QString& samples, const QString& settingsFolder);

// The installed sample programs next to the program (../share/vorlath/samples), or empty.
QString installedSamplesFolder();

// The folder of the last program chosen, kept in the user's vorlath.conf; empty when none.
QString rememberedProgramFolder();
void rememberProgramFolder(const QString& folder);

// The dialog's filters: "*.GC" (any letter case) first, then every file, for programs
// from CAM tools (.nc, .ngc, .tap, ...) that the import or a plain open may still read.
QString programDialogFilters();

}  // namespace vorlath
