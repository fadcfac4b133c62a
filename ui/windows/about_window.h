// AboutWindow: "关于Vorlath", the product title, version, features and a legal notice.
//
// Opened modally without a parent window from the main window's menu "帮助(&H)" ->
// "关于(&A)" and from the support window's "关于软件"; its "支持作者" opens the support
// window nested on top of it. At most one about window exists at a time (see
// openAboutWindow).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QStringList>

class QLabel;
class QMovie;

namespace vorlath {

// The fixed form is 452 x 336 with its Windows frame; the client area is sized instead:
// the form's width less its 3-pixel borders, and room for the lowest control (the button
// "支持作者" ends at 306) plus a 10-pixel margin.
inline constexpr QSize kAboutClientSize{452 - 6, 306 + 10};

// The lines of 描述标签: the feature list, an empty line, three contact lines.
QStringList aboutDescriptionLines();

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` is the window whose caption becomes the title line (null: "Vorlath").
    explicit AboutWindow(QWidget* mainWindow);
    ~AboutWindow() override;

    // The about window now open, or null.
    static AboutWindow* openInstance();

    // 确定按钮 "确定".
    void closeAboutWindow();
    // 确定按钮1 "支持作者": the support window, nested and modal. If a support window is
    // already open it lies beneath this one (it opened this window), so this window closes
    // and that support window takes input again: there is never a second one.
    void openSupport();

    QMovie* machineAnimation() const { return machine_; }

private:
    void onAboutCreated();

    QPointer<QWidget> mainWindow_;
    QLabel* title_ = nullptr;    // 标题标签
    QLabel* version_ = nullptr;  // 版本标签
    QMovie* machine_ = nullptr;  // in 图片框2
};

// Opens the about window modally and returns when it has been closed. `mainWindow`
// supplies the title (its caption at the moment of opening). If an about window is
// already open, it is raised and activated instead and the call returns at once.
void openAboutWindow(QWidget* mainWindow = nullptr);

}  // namespace vorlath
