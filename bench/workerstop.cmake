# Stop latency of the workers in their pauses; runs on the in-process fake network.
add_executable(worker_stop_bench ${CMAKE_CURRENT_SOURCE_DIR}/worker_stop_bench.cpp)
target_link_libraries(worker_stop_bench PRIVATE hw_discovery benchmark::benchmark Qt6::Core)
target_include_directories(worker_stop_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests
                           ${PROJECT_SOURCE_DIR}/tests/discovery)
