// The operator's word on the machine's position: the status bar's question at start-up (take
// back the position kept at the last exit, or start from zero), and 确认位置's question.
// Nothing is assumed until the operator answers.
#pragma once

#include <QWidget>
#include <functional>

#include "settings/kept_position.h"

class QLabel;
class QPushButton;

namespace vorlath {

// "上次位置 X… Y… Z…：机床未移动？恢复 / 从零开始" with its two buttons (object names
// "恢复" and "从零开始"). The first answer hides the question and is handed to `answered`
// (true: restore); withdraw(), which a motion started before an answer calls (the machine
// has then moved from its zero), answers "from zero".
class KeptPositionOffer final : public QWidget {
    Q_OBJECT
public:
    KeptPositionOffer(const KeptPosition& kept, std::function<void(bool restore)> answered,
                      QWidget* parent = nullptr);

    // True until the question has been answered or withdrawn.
    bool pending() const { return pending_; }
    void withdraw() { answer(false); }

private:
    void answer(bool restore);

    std::function<void(bool restore)> answered_;
    bool pending_ = true;
};

// 机床 → 确认位置 while the position is unknown: "机床位置已知？" (default No), modal over
// `parent`; true when the answer is yes. `homesToSwitches`: the note says homing finds it.
bool askPositionKnown(QWidget* parent, bool homesToSwitches);

}  // namespace vorlath
