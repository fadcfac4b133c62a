# The keyboard device: held state of the jog keys.
target_sources(vorlath_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/key_state.cpp)
