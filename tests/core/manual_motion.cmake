target_sources(test_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/manual_motion_test.cpp)
