hw_fuzz_target(frames SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/frames_fuzz.cpp DEPS hw_net)
