// The boundary between a program's lines: where a running program takes what was asked of
// it meanwhile.
#pragma once

namespace vorlath {

// Called by the program runner after every line, never inside a step: a step reads flags
// only (MotionFlags: the immediate stop, the pause, the E-stop and limits), so nothing can
// run nested in it. The controller's implementation is the motion thread
// (motion/motion_thread.h), which takes the window's Stop here; jogs, new settings and a new
// scale are not taken during a job at all (refused, or put in force when the job ends). It
// must stay cheap: a few atomic loads when nothing was sent. The simulator and the core's
// own benchmarks use NullEventPump.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

class NullEventPump final : public EventPump {
public:
    void processPendingEvents() override {}
};

}  // namespace vorlath
