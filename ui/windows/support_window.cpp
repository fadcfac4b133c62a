// The support window.
#include "ui/windows/support_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextFrame>
#include <QUrl>

#include "ui/windows/about_window.h"
#include "ui/windows/dialog_fonts.h"
#include "ui/windows/dialog_resources.h"
#include "ui/windows/form_controls.h"
#include "ui/windows/single_dialog.h"

namespace vorlath {

namespace {

SupportWindow* g_openSupport = nullptr;  // the one open support window; one UI thread

constexpr int kThanksFontPx = 21;

// The web view. Its last row lies just below the lower band; it is kept empty, as the
// border of a web view would be, so no sliver of text shows under the buttons.
class PageView : public QTextBrowser {
public:
    explicit PageView(QWidget* parent) : QTextBrowser(parent) { setViewportMargins(0, 0, 0, 1); }
};

// Margins of the page inside the web view, in pixels, so that its text starts in the strip
// between the bands and inside the window: the upper band hides the top 16 rows, 11 columns
// lie left of the window, about 30 right of it (with the hidden scroll bar), and the last
// lines must scroll up clear of the lower band (33 rows).
constexpr int kPageTop = 18, kPageLeft = 11 + 16, kPageRight = 30, kPageBottom = 36;

void fitPageIntoStrip(QTextBrowser* page) {
    QTextFrame* root = page->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setTopMargin(kPageTop);
    format.setLeftMargin(kPageLeft);
    format.setRightMargin(kPageRight);
    format.setBottomMargin(kPageBottom);
    root->setFrameFormat(format);
}

// A plain band of the window's own colour laid over the page.
QWidget* addBand(QWidget* parent, const char* name, QRect geometry) {
    QWidget* band = place(new QWidget(parent), name, geometry);
    band->setAutoFillBackground(true);
    return band;
}

// Neither button is the default: Enter does not close the window or open the other one.
QPushButton* addButton(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    QPushButton* button = formButton(parent, name, text, geometry);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

SupportWindow::SupportWindow(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setUpFixedDialog(this, kSupportClientSize);
    // Without a title of its own the window manager would show the program's name.
    setWindowTitle(tr("支持作者"));
    g_openSupport = this;

    // The page lies at the bottom; the two bands cover its rows 0..15 and 78..110, so a
    // 62-pixel strip shows between them. A QTextBrowser renders the local page: it needs no
    // network and no web engine, scrolls and follows the page's own anchors.
    page_ = place(new PageView(this), "超文本浏览框1", {-11, 72, 512, 112});
    page_->setFrameShape(QFrame::NoFrame);
    page_->setOpenLinks(true);
    page_->setOpenExternalLinks(false);
    page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_->setSource(QUrl(QCoreApplication::translate("vorlath::HelpPage", kSupportPage)));
    fitPageIntoStrip(page_);

    addBand(this, "图片框1", {-8, 56, 472, 32});
    QWidget* buttonBand = addBand(this, "图片框2", {0, 150, 464, 33});
    QPushButton* about = addButton(buttonBand, "按钮1", tr("关于软件"), {120, 10, 128, 24});
    connect(about, &QPushButton::clicked, this, &SupportWindow::openAbout);
    QPushButton* close = addButton(buttonBand, "按钮2", tr("关闭"), {320, 10, 104, 24});
    connect(close, &QPushButton::clicked, this, &SupportWindow::closeSupportWindow);

    QLabel* thanks = formLabel(this, "标签1",
                               tr("感谢您使用本软件，\n"
                                  "请点击下面的广告（绿色文字），支持作者！"),
                               {16, 8, 448, 72});
    thanks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    thanks->setFont(dialogFont(kThanksFontPx, true));
}

SupportWindow::~SupportWindow() {
    if (g_openSupport == this) g_openSupport = nullptr;
}

SupportWindow* SupportWindow::openInstance() { return g_openSupport; }

void SupportWindow::closeSupportWindow() { accept(); }

void SupportWindow::openAbout() {
    switchToWindow<AboutWindow>(this, &SupportWindow::closeSupportWindow, mainWindow_);
}

void openSupportWindow(QWidget* mainWindow) { execSingleInstance<SupportWindow>(mainWindow); }

}  // namespace vorlath
