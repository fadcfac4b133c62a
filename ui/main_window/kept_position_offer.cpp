// The kept position's question in the status bar, and 确认位置's.
#include "ui/main_window/kept_position_offer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "core/millimetre_text.h"

namespace vorlath {

namespace {

// Turns the text formatMillimetres gives back into a QString for the label.
QString readoutText(double mm) { return QString::fromStdString(formatMillimetres(mm)); }

}  // namespace

KeptPositionOffer::KeptPositionOffer(const KeptPosition& kept,
                                     std::function<void(bool restore)> answered, QWidget* parent)
    : QWidget(parent), answered_(std::move(answered)) {
    setObjectName(QStringLiteral("keptPositionOffer"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The kept readouts in millimetres fill %1, %2 and %3 as X, Y and Z (indices 0, 1 and 2).
    auto* label =
        new QLabel(tr("上次位置 X%1 Y%2 Z%3：机床未移动？")
                       .arg(readoutText(kept.readoutsMm[0]), readoutText(kept.readoutsMm[1]),
                            readoutText(kept.readoutsMm[2])),
                   this);
    auto* restoreButton = new QPushButton(tr("恢复"), this);
    restoreButton->setObjectName(QStringLiteral("恢复"));
    auto* zeroButton = new QPushButton(tr("从零开始"), this);
    zeroButton->setObjectName(QStringLiteral("从零开始"));
    for (QPushButton* button : {restoreButton, zeroButton}) {
        // Raised with a frame, so they read as the two answers to press, not as more text.
        button->setFixedHeight(16);           // inside the bar's 20 pixels with its margins
        // With no focus the buttons take no Space or Enter, so only a click answers.
        button->setFocusPolicy(Qt::NoFocus);  // keys never answer it by accident
    }
    layout->addWidget(label);
    layout->addWidget(restoreButton);
    layout->addWidget(zeroButton);
    layout->addStretch(1);
    // Both buttons end in answer, which reports only the first answer; a click after withdraw or
    // after the other button does nothing.
    connect(restoreButton, &QPushButton::clicked, this, [this] { answer(true); });
    connect(zeroButton, &QPushButton::clicked, this, [this] { answer(false); });
}

void KeptPositionOffer::answer(bool restore) {
    // A second answer, from a click or from withdraw, stops here without calling answered_ again.
    if (!pending_) return;
    // Cleared before the callback, so a callback that reaches answer again (for example through
    // withdraw) finds the question already answered.
    pending_ = false;
    hide();
    // An empty callback is allowed; the question still hides.
    if (answered_) answered_(restore);
}

bool askPositionKnown(QWidget* parent, bool homesToSwitches) {
    QMessageBox ask(QMessageBox::Question, KeptPositionOffer::tr("确认位置"),
                    KeptPositionOffer::tr("机床位置已知？"), QMessageBox::Yes | QMessageBox::No,
                    parent);
    ask.setObjectName(QStringLiteral("确认位置问题"));
    // The two notes differ only in the sentence that says homing finds the position.
    ask.setInformativeText(
        homesToSwitches ? KeptPositionOffer::tr(
                              "回零会找到机床的位置。只有确定机床就在读数所示的位置时才选“是”。")
                        : KeptPositionOffer::tr("只有确定机床就在读数所示的位置时才选“是”。"));
    // No is the default, so Enter without a choice returns false, as does any answer but Yes.
    ask.setDefaultButton(QMessageBox::No);
    return ask.exec() == QMessageBox::Yes;
}

}  // namespace vorlath
