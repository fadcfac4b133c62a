# Real-time options: what the kernel granted, the status-bar text, the bandwidth limit.
target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/realtime_test.cpp)
