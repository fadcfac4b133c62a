# plotToolPosition per step on the 562 x 376 canvas of a 792 x 566 client area.
add_executable(bench_toolpath toolpath_bench.cpp)
target_link_libraries(bench_toolpath PRIVATE vorlath_ui benchmark::benchmark)
