hw_fuzz_target(mdnsanswer
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mdnsanswer_fuzz.cpp
  DEPS hw_discovery)
