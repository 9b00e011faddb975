# Needs root: brings up a namespace lab of its own, like the lab tests.
if(TARGET hw_lab_fixture)
  add_executable(watch_lab_bench ${CMAKE_CURRENT_SOURCE_DIR}/watch_lab_bench.cpp)
  target_link_libraries(watch_lab_bench PRIVATE hw_watch hw_lab_fixture Qt6::Core)
  target_include_directories(watch_lab_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
