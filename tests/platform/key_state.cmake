target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/key_state_test.cpp)
