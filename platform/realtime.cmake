# Real-time options for the motion thread: CPU pinning and SCHED_FIFO.
target_sources(vorlath_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/realtime.cpp)
find_package(Threads REQUIRED)
target_link_libraries(vorlath_platform PUBLIC Threads::Threads)
