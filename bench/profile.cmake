add_executable(profile_bench ${CMAKE_CURRENT_SOURCE_DIR}/profile_bench.cpp)
target_link_libraries(profile_bench PRIVATE hw_model Qt6::Core benchmark::benchmark)
