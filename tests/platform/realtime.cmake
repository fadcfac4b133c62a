# Real-time options: what the kernel granted and the status-bar text.
target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/realtime_test.cpp)
