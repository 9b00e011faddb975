add_executable(metrics_scrape_bench ${CMAKE_CURRENT_SOURCE_DIR}/metrics_scrape_bench.cpp)
target_link_libraries(metrics_scrape_bench PRIVATE hw_metrics Qt6::Core benchmark::benchmark)
target_include_directories(metrics_scrape_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# Needs root: a namespace lab of its own, like the lab tests.
if(TARGET hw_lab_fixture)
  add_executable(metrics_lab_bench ${CMAKE_CURRENT_SOURCE_DIR}/metrics_lab_bench.cpp)
  target_link_libraries(metrics_lab_bench PRIVATE hw_metrics hw_watch hw_lab_fixture Qt6::Core)
  target_include_directories(metrics_lab_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
