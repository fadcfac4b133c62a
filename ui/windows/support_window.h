// SupportWindow: the thank-you note with the help page, and the way to the about window.
//
// Opened modally without a parent window from the main window's button 按钮9 "支持作者"
// and from the about window's "支持作者"; its "关于软件" opens the about window nested on
// top of it. At most one support window exists at a time (see openSupportWindow).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

class QTextBrowser;

namespace vorlath {

// The form is 474 x 215 with its Windows frame; the client area is sized instead: the
// form's width less its 3-pixel borders, and room for the page (it ends at 184) plus a
// 6-pixel margin. The page reaches past both sides and is clipped there.
inline constexpr QSize kSupportClientSize{474 - 6, 184 + 6};

class SupportWindow : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is handed on to the about window for its title (may be null).
    explicit SupportWindow(QWidget* mainWindow);
    ~SupportWindow() override;

    // The support window now open, or null.
    static SupportWindow* openInstance();

    // 按钮2 "关闭".
    void closeSupportWindow();
    // 按钮1 "关于软件": the about window, nested and modal. If an about window is already
    // open it lies beneath this one (it opened this window), so this window closes and that
    // about window takes input again: there is never a second one.
    void openAbout();

    QTextBrowser* page() const { return page_; }

private:
    QPointer<QWidget> mainWindow_;
    QTextBrowser* page_ = nullptr;  // 超文本浏览框1
};

// Opens the support window modally and returns when it has been closed. If a support
// window is already open, it is raised and activated instead and the call returns at once.
void openSupportWindow(QWidget* mainWindow = nullptr);

}  // namespace vorlath
