# SIGTERM, SIGINT and SIGHUP: the request flag, the self-pipe, the one-shot handlers.
target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/termination_signals_test.cpp)
