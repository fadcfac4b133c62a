// HelpWindow: the local help page (the one the support window shows in its strip), whole
// and scrollable, from the menu "帮助(&H)" -> "帮助(&H)".
#pragma once

#include <QDialog>

class QTextBrowser;

namespace vorlath {

// A window beside the main window, not modal: the operator may read while working. It
// needs no network: the page is compiled in.
class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent);
    QTextBrowser* page() const { return page_; }

private:
    QTextBrowser* page_ = nullptr;
};

// Shows the help window of `parent`, creating it on first use, and raises it; returns it.
HelpWindow* openHelpWindow(QWidget* parent);

}  // namespace vorlath
