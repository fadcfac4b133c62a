// The step boundary: where a running motion takes what was asked of it meanwhile.
#pragma once

namespace vorlath {

// Where the boundary is: inside every step (after the position has advanced, before the
// direction write), and after every program line.
enum class PumpSite { Step, Line };

// The controller's implementation is the motion thread (motion/motion_thread.h): at each
// boundary it runs the commands the window queued (Stop, a jog, new settings, the scale),
// nested in the step, as window handlers once ran nested in it. It must stay cheap: inside
// a step it costs two atomic loads when nothing is queued. The simulator and the core's
// own benchmarks use NullEventPump.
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
