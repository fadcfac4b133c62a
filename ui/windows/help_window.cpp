// The help window over the compiled-in help page.
#include "ui/windows/help_window.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/windows/dialog_fonts.h"
#include "ui/windows/dialog_resources.h"

namespace vorlath {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    initDialogResources();
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Vorlath 帮助"));
    setFont(dialogFont(12));
    setModal(false);
    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("helpPage"));
    page_->setOpenLinks(true);
    page_->setOpenExternalLinks(false);
    // The URL is kSupportPage translated in the context "vorlath::HelpPage", so a translation can
    // point to a page in its own language. Without a translation, the source page is used.
    page_->setSource(QUrl(QCoreApplication::translate("vorlath::HelpPage", kSupportPage)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(page_);
    resize(520, 420);
}

HelpWindow* openHelpWindow(QWidget* parent) {
    // `parent` must not be null. Only its direct children are searched, so repeated calls find and
    // reuse the help window made here.
    auto* window = parent->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = new HelpWindow(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace vorlath
