# Opening only regular files for reading (used by the INI file service and LineReader).
target_sources(vorlath_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/regular_file.cpp)
