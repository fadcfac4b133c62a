# SIGTERM, SIGINT and SIGHUP as a request to stop (flag and self-pipe).
target_sources(vorlath_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/termination_signals.cpp)
