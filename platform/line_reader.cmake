target_sources(vorlath_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/line_reader.cpp)
