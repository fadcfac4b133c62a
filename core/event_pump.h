// The step boundary: where a running motion takes what was asked of it meanwhile.
#pragma once

namespace vorlath {

// Where the boundary is: inside every step (after the position has advanced, before the
// direction write), and after every program line. That is the one dispatch interval: a
// command waits at most one step (at most 2 * kMaxStepDelayUs, 0.2 s) or one line's
// interpretation. Jobs that wait without stepping (the port bench's square wave and the
// latency probe) call it as a Step about every 2 ms while they wait.
enum class PumpSite { Step, Line };

// The controller's implementation is the motion thread (motion/motion_thread.h): at each
// boundary it runs the commands the window sent (Stop, a jog, new settings, the scale),
// nested in the step, so a command acts from the next step on and never between a step's
// direction and pulse. It must stay cheap: inside a step it costs a few atomic loads when
// nothing was sent. The simulator and the core's own benchmarks use NullEventPump.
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
