// Dispatch of queued window events from inside a running move.
#pragma once

namespace vorlath {

// Where the dispatch is asked for. Inside the step loop an implementation may skip
// dispatches to keep the step rate (at most one per 200 us of wall time); after a
// program line it always dispatches.
enum class PumpSite { Step, Line };

// Handlers run nested inside processPendingEvents: Stop, jogs, zoom, the settings window.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents(PumpSite site) = 0;
};

class NullEventPump final : public EventPump {
public:
    void processPendingEvents(PumpSite) override {}
};

}  // namespace vorlath
