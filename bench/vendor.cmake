add_executable(vendor_bench ${CMAKE_CURRENT_SOURCE_DIR}/vendor_bench.cpp)
target_link_libraries(vendor_bench PRIVATE hw_vendor hw_model benchmark::benchmark)
