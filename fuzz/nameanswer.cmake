hw_fuzz_target(nameanswer
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/nameanswer_fuzz.cpp
  DEPS hw_discovery)
