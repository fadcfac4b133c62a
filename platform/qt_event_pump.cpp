// processPendingEvents over QCoreApplication::processEvents, rate-limited inside steps.
#include "platform/qt_event_pump.h"

#include <QCoreApplication>

namespace vorlath {

QtEventPump::QtEventPump(std::chrono::microseconds stepInterval) : stepInterval_(stepInterval) {}

void QtEventPump::processPendingEvents(PumpSite site) {
    const Clock::time_point now = Clock::now();
    if (site == PumpSite::Step && now < nextStepDispatch_) return;
    // Stamped at the start, so dispatch starts lie at least stepInterval apart.
    nextStepDispatch_ = now + stepInterval_;
    ++dispatches_;
    QCoreApplication::processEvents();
    dispatchTime_ += Clock::now() - now;
}

}  // namespace vorlath
