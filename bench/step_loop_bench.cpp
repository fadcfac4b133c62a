// Cost of the core step loop alone: null display, null pump, simulated port, delay 0.
#include <benchmark/benchmark.h>

#include "core/machine/move.h"
#include "core/machine/start_up_reset.h"
#include "core/machine/step_output.h"
#include "platform/monotonic_clock.h"
#include "platform/simulated_port.h"

namespace vorlath {
namespace {

struct BenchMachine {
    SimulatedPort port;
    SystemMonotonicCounter counter;
    NullStepDisplay display;
    NullEventPump pump;
    Machine machine{port, counter, display, pump};
    BenchMachine() {
        PortSettings& s = machine.state.settings;
        s.portAddress = 888;
        s.axis[0] = {2, 3, 0, 400};
        s.axis[1] = {4, 5, 0, 400};
        s.axis[2] = {6, 7, 0, 400};
        machine.state.scale = 1.0f;
        machine.state.stepDelayUs = 0;
        deriveStepSizes(machine.state);
    }
};

// One stepAxis call per iteration.
void BM_StepAxis(benchmark::State& state) {
    BenchMachine b;
    int direction = 1;
    for (auto _ : state) {
        stepAxis(b.machine, AxisId::X, direction);
        direction = -direction;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepAxis);

// stepAxis with the input monitor: arg 0 no input assigned (nothing is read), 1 an E-stop
// and a limit assigned (one status read before every step, on the simulated port).
void BM_StepAxisWithInputs(benchmark::State& state) {
    BenchMachine b;
    InputMonitor monitor;
    b.machine.inputs = &monitor;
    if (state.range(0) == 1) {
        b.machine.state.settings.io.inputs[0].role = InputRole::EStop;
        b.machine.state.settings.io.inputs[1].role = InputRole::LimitX;
    }
    int direction = 1;
    for (auto _ : state) {
        stepAxis(b.machine, AxisId::X, direction);
        direction = -direction;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepAxisWithInputs)->Arg(0)->Arg(1);

// A diagonal move of 10,000 X/Y steps through executeMove; reported per step.
void BM_DiagonalMove(benchmark::State& state) {
    BenchMachine b;
    MachineState& s = b.machine.state;
    bool outward = true;
    for (auto _ : state) {
        s.start[0] = s.target[0];
        s.start[1] = s.target[1];
        s.target[0] = outward ? 12.5f : 0.0f;  // 5,000 steps each way on X and Y
        s.target[1] = outward ? 12.5f : 0.0f;
        outward = !outward;
        executeMove(b.machine);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DiagonalMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlath

BENCHMARK_MAIN();
