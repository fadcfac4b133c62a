# Hostile input for the INI service (the reliability checks; see tests/hostile/ for the
# whole-program cases).
target_sources(test_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hostile_test.cpp)
