hw_fuzz_target(profile_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/profile_reader.cpp DEPS hw_model)
