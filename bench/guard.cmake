# Needs root: brings up a namespace lab of its own, like the lab tests, and runs the lab
# script's storm beside the running guard.
if(TARGET hw_lab_fixture)
  add_executable(guard_storm_bench ${CMAKE_CURRENT_SOURCE_DIR}/guard_storm_bench.cpp)
  target_link_libraries(guard_storm_bench PRIVATE hw_guard hw_lab_fixture Qt6::Core)
  target_include_directories(guard_storm_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(guard_storm_bench PRIVATE HW_LAB_SCRIPT="${PROJECT_SOURCE_DIR}/tests/lab/lab")
endif()
