target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/port_bit_change_test.cpp)
