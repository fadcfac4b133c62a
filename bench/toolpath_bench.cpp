// Cost of plotToolPosition per X/Y step on the 562 x 376 canvas of a 792 x 566 client area.
// Arguments: zoom slider position (ratio = position * 0.01) and whether the exact skip of
// an unchanged crosshair is on. The time per iteration is the time per step.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/machine/machine_state.h"
#include "ui/view/toolpath_view.h"

namespace {

using vorlath::MachineState;
using vorlath::ToolpathView;

void BM_PlotToolPosition(benchmark::State& bench) {
    const int zoomPosition = static_cast<int>(bench.range(0));
    MachineState machine;
    ToolpathView view(machine, QSize(562, 376));
    view.setSkipUnchangedCrosshair(bench.range(1) != 0);
    view.applyZoom(zoomPosition);
    view.state().viewOriginX = 281;
    view.state().viewOriginY = 188;
    // A zig-zag of 3:2 slope that stays within 150 pixels of the centre at any zoom, as the
    // interpolation of a line feeds it: alternately an X step and, two times in three, a Y
    // step; the direction reverses at the edge of the band.
    const int32_t band = static_cast<int32_t>(150.0 / view.state().displayRatio);
    int32_t direction = 1;
    uint32_t tick = 0;
    for (auto _ : bench) {
        if (tick % 3 != 2) {
            machine.position[0] += direction;
        } else {
            machine.position[1] += direction;
        }
        if (machine.position[0] > band || machine.position[0] < -band) direction = -direction;
        ++tick;
        view.plotToolPosition();
        benchmark::DoNotOptimize(view.image().constBits());
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.SetLabel(bench.range(1) != 0 ? "skip unchanged crosshair" : "full redraw every step");
}

BENCHMARK(BM_PlotToolPosition)
    ->ArgNames({"zoom", "skip"})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({100, 1})
    ->Args({150, 1});

}  // namespace

BENCHMARK_MAIN();
