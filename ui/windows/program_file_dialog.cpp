// The open-program dialog's start folder, its memory and its filters.
#include "ui/windows/program_file_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "ui/main_window/main_window.h"
#include "ui/windows/language.h"

namespace vorlath {
namespace {

// This key is stored in vorlath.conf, the same file that holds the language key.
constexpr const char* kLastFolderKey = "lastProgramFolder";

// An empty path is never counted as a folder here.
bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString programDialogFolder(const QString& currentFile, const QString& remembered,
                            const QString& samples, const QString& settingsFolder) {
    // The open file's folder is used without checking that it exists. For example,
    // "/home/u/parts/a.GC" gives "/home/u/parts".
    if (!currentFile.isEmpty()) return QFileInfo(currentFile).absolutePath();
    if (isFolder(remembered)) return remembered;
    if (isFolder(samples)) return samples;
    return settingsFolder;
}

QString installedSamplesFolder() {
    const QString samples =
        QDir(QCoreApplication::applicationDirPath()).filePath("../share/vorlath/samples");
    return isFolder(samples) ? QDir::cleanPath(samples) : QString();
}

QString rememberedProgramFolder() {
    const std::string path = languageConfigPath();
    if (path.empty()) return QString();
    const QSettings file(QString::fromStdString(path), QSettings::IniFormat);
    // The result is empty when the key is absent, and programDialogFolder then skips it.
    return file.value(kLastFolderKey).toString();
}

void rememberProgramFolder(const QString& folder) {
    const std::string path = languageConfigPath();
    // An empty folder is not stored, so the previously remembered folder stays.
    if (path.empty() || folder.isEmpty()) return;
    QSettings file(QString::fromStdString(path), QSettings::IniFormat);
    file.setValue(kLastFolderKey, folder);
}

QString programDialogFilters() {
    // ";;" separates the filters in a Qt file dialog's filter string.
    return programFileFilter() + QStringLiteral(";;") +
           QCoreApplication::translate("vorlath::MainWindow", "所有文件 (*)");
}

}  // namespace vorlath
