# PortRouter: claiming at settings load, the fallback order and the published backend.
target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/port_router_test.cpp)
