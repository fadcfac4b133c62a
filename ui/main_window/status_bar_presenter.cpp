// StatusBarPresenter: the status bar's labels, and the port text's wording.
#include "ui/main_window/status_bar_presenter.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

#include "platform/port_router.h"
#include "platform/realtime.h"
#include "settings/settings_file.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/motion_notices.h"
#include "ui/main_window/operator_notices.h"
#include "ui/windows/lower_layer_texts.h"

namespace vorlath {
namespace {

// The single-shot interval of noticeTimer_; showNotice restarts the timer, so each new notice
// stays the full six seconds from its own showing.
constexpr int kNoticeMs = 6000;  // how long a status-bar notice stays

// "端口 888 (0x378)".
QString portLabel(int32_t address) {
    // The address appears twice: in decimal as given, and in upper-case hex of its bits read as
    // unsigned, so 888 gives "端口 888 (0x378)" and a negative address shows no minus sign in the
    // hex part.
    return MainWindow::tr("端口 %1 (0x%2)")
        .arg(address)
        .arg(QString::number(static_cast<uint32_t>(address), 16).toUpper());
}

// "端口 888 (0x378)：…" for the backend the router published.
QString backendStatusText(const PublishedPortBackend& backend) {
    const QString port = portLabel(backend.address);
    // PortBackendKind::None breaks out to the no-port wording after the switch, and so would any
    // value outside the listed kinds.
    switch (backend.kind) {
        case PortBackendKind::Ppdev:
            return port + MainWindow::tr("：并口 ") + QString::fromStdString(backend.name);
        case PortBackendKind::DirectIo:
            return port + MainWindow::tr("：直接 I/O");
        case PortBackendKind::Simulated:
            return port + MainWindow::tr("：模拟端口（不驱动硬件）");
        case PortBackendKind::None:
            break;
    }
    return port + MainWindow::tr("：无端口");
}

}  // namespace

QString settingsRefusalText(const SettingsFile& file) {
    // No refusal yields an empty string, so a caller can test isEmpty instead of the optional.
    if (!file.refusal) return QString();
    return MainWindow::tr("设置被拒绝：%1").arg(QString::fromStdString(refusalText(*file.refusal)));
}

QString portStatusText(const PortStatusFacts& facts) {
    QString text;
    // Without a router the settings address is shown bare, with no backend wording after it.
    if (facts.router == nullptr) {
        text = portLabel(facts.settingsAddress);
    } else {
        // What the motion thread claimed; safe to read while it writes the port.
        const PublishedPortBackend backend = facts.router->publishedBackend();
        // An address of 0 is worded as output to no port, whatever kind of backend the router
        // published.
        text = backend.address == 0 ? MainWindow::tr("端口地址为 0：不输出到任何端口")
                                    : backendStatusText(backend);
    }
    // Each extra fact is appended after four spaces in a fixed order: missing file, refusal, then
    // the realtime grant, which adds nothing when its text is empty.
    if (facts.settingsFileMissing) text += QStringLiteral("    ") + missingSettingsFileText();
    if (!facts.settingsRefusal.isEmpty()) text += QStringLiteral("    ") + facts.settingsRefusal;
    if (facts.realtimeGrant != nullptr) {
        const QString granted = realtimeText(*facts.realtimeGrant);
        if (!granted.isEmpty()) text += QStringLiteral("    ") + granted;
    }
    return text;
}

StatusBarPresenter::StatusBarPresenter(QStatusBar* bar, QWidget* readoutGroup, QObject* parent)
    : QObject(parent), bar_(bar) {
    // The port text and a notice share the bar's free room, one at a time: a notice is news
    // and takes the port text's place while it stays; then the port text is back. Side by
    // side, beside a run's progress, neither would fit the form's width.
    port_ = new QLabel(bar);
    port_->setObjectName(QStringLiteral("portStatus"));
    // port_ and notice_ both take stretch 1, so whichever one is visible fills the free width left
    // of the permanent widgets.
    bar->addWidget(port_, 1);
    notice_ = new QLabel(bar);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));  // a refusal's colour
    // It stays hidden until setNotice gets a non-empty text.
    notice_->hide();
    bar->addWidget(notice_, 1);
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(kNoticeMs);
    // When the timer fires, the notice is cleared, and setNotice's refreshPortPlace brings the
    // port text back.
    connect(&noticeTimer_, &QTimer::timeout, this, [this] { setNotice(QString()); });

    inputs_ = new QLabel(bar);
    inputs_->setObjectName(QStringLiteral("inputStatus"));
    inputs_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #c00000; padding: 0 6px; }"));
    inputs_->setToolTip(
        MainWindow::tr("急停有效时禁止一切运动；限位触发时只能向离开开关的方向移动，程序不能开始；"
                       "位置未知时请回零，或在机床菜单中确认位置"));
    inputs_->hide();
    // As a permanent widget it sits at the bar's right end, so neither a notice nor a question
    // ever takes its place.
    bar->addPermanentWidget(inputs_);

    unknownMark_ = new QLabel(MainWindow::tr("位置未知"), readoutGroup);
    unknownMark_->setObjectName(QStringLiteral("positionUnknown"));
    unknownMark_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    // It is placed by fixed coordinates in the group (x 88, 70 by 14 pixels) rather than through a
    // layout.
    unknownMark_->setGeometry(88, 0, 70, 14);
    unknownMark_->hide();
}

void StatusBarPresenter::showNotice(const QString& text) {
    setNotice(text);
    // start() restarts a running timer, so the countdown always runs from the latest notice.
    noticeTimer_.start();
}

QString StatusBarPresenter::noticeText() const { return notice_->text(); }

void StatusBarPresenter::withdrawNotice(const QString& text) {
    // Comparing texts leaves alone a newer notice that has replaced this one, and an empty text
    // clears nothing.
    if (!text.isEmpty() && notice_->text() == text) setNotice(QString());
}

void StatusBarPresenter::setNotice(const QString& text) {
    notice_->setText(text);
    // An empty text both hides the label and, through refreshPortPlace, lets the port label show
    // again.
    notice_->setVisible(!text.isEmpty());
    refreshPortPlace();
}

void StatusBarPresenter::showQuestion(QWidget* question) {
    question_ = question;
    bar_->addWidget(question, 1);
    // The question's Hide events reach eventFilter, which gives the port its place back unless a
    // notice stands.
    question->installEventFilter(this);
    refreshPortPlace();
}

bool StatusBarPresenter::eventFilter(QObject* watched, QEvent* event) {
    // Only a Hide of the current question is acted on; every event is passed on, never consumed.
    if (watched == question_ && event->type() == QEvent::Hide) refreshPortPlace();
    return QObject::eventFilter(watched, event);
}

void StatusBarPresenter::refreshPortPlace() {
    // A question that has hidden itself no longer counts, even though question_ still points at
    // it.
    const bool asking = question_ != nullptr && !question_->isHidden();
    port_->setVisible(notice_->text().isEmpty() && !asking);
}

void StatusBarPresenter::showPort(const QString& text) {
    // The label is set only when the text differs, so repeated calls with the same text do
    // nothing.
    if (port_->text() != text) port_->setText(text);
}

void StatusBarPresenter::showInputs(const InputSnapshot& inputs) {
    const QString text = inputStatusText(inputs);
    if (inputs_->text() != text) inputs_->setText(text);
    inputs_->setVisible(!text.isEmpty());
    // The mark follows positionUnknown alone, whether or not any input text is showing.
    unknownMark_->setVisible(inputs.positionUnknown);
}

}  // namespace vorlath
