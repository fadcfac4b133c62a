// The language item of the Help menu.
#include "ui/windows/language_menu.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ui/windows/language.h"

namespace vorlath {
namespace {

QString text(const char* source) {
    // The QT_TRANSLATE_NOOP marks at the call sites only let lupdate find the texts. The lookup
    // itself happens here, in the same context.
    return QCoreApplication::translate("vorlath::LanguageMenu", source);
}

}  // namespace

void askInterfaceLanguage(QWidget* parent, const std::string& configPath) {
    // NoButton: the box's own buttons are added below.
    QMessageBox box(QMessageBox::Question,
                    text(QT_TRANSLATE_NOOP("vorlath::LanguageMenu", "界面语言 / Language")),
                    text(QT_TRANSLATE_NOOP("vorlath::LanguageMenu",
                                           "选择界面语言。新的语言在下次启动时生效。\n"
                                           "Choose the interface language. It applies from "
                                           "the next start.")),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("界面语言"));
    // The language names are written in their own language, so either reader finds theirs.
    QPushButton* chinese = box.addButton(QStringLiteral("中文"), QMessageBox::AcceptRole);
    // The object names match languageName, "zh" and "en".
    chinese->setObjectName(QStringLiteral("zh"));
    QPushButton* english = box.addButton(QStringLiteral("English"), QMessageBox::AcceptRole);
    english->setObjectName(QStringLiteral("en"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(text(QT_TRANSLATE_NOOP("vorlath::LanguageMenu", "取消")));
    // Cancel is the default, so pressing Enter without choosing a language writes nothing.
    box.setDefaultButton(cancel);
    box.exec();
    // Every way of closing the box other than the two language buttons returns here, leaving the
    // file untouched.
    if (box.clickedButton() != chinese && box.clickedButton() != english) return;
    const Language chosen = box.clickedButton() == english ? Language::English : Language::Chinese;
    // Only the file changes; the running window keeps its texts. If configPath is empty,
    // rememberLanguage fails and the warning shows an empty path.
    if (!rememberLanguage(configPath, chosen)) {
        QMessageBox::warning(
            parent, text(QT_TRANSLATE_NOOP("vorlath::LanguageMenu", "界面语言 / Language")),
            text(QT_TRANSLATE_NOOP("vorlath::LanguageMenu", "无法保存选择：%1"))
                .arg(QString::fromStdString(configPath)));
    }
}

}  // namespace vorlath
