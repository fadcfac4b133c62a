# The shadowed write path of the hardware backends, against fakes of the kernel and processor.
target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shadowed_port_test.cpp)
