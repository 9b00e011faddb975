add_executable(discovery_record_bench ${CMAKE_CURRENT_SOURCE_DIR}/discovery_record_bench.cpp)
target_link_libraries(discovery_record_bench PRIVATE hw_discovery benchmark::benchmark)

# Needs root: brings up a namespace lab of its own, like the lab tests.
if(TARGET hw_lab_fixture)
  add_executable(discovery_lab_bench ${CMAKE_CURRENT_SOURCE_DIR}/discovery_lab_bench.cpp)
  target_link_libraries(discovery_lab_bench PRIVATE hw_discovery hw_lab_fixture Qt6::Core)
  target_include_directories(discovery_lab_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
