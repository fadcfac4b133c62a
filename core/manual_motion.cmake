#Manual motion : jogs, keyboard polls, return to origin.
target_sources(vorlath_core PRIVATE ${CMAKE_CURRENT_LIST_DIR} / manual_motion.cpp)
