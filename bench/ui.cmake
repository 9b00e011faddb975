if(TARGET hw_ui)
  add_executable(ui_sweep_bench ${CMAKE_CURRENT_SOURCE_DIR}/ui_sweep_bench.cpp)
  target_link_libraries(ui_sweep_bench PRIVATE hw_ui benchmark::benchmark)
endif()

if(TARGET hw_ui)
  add_executable(profile_memory_bench ${CMAKE_CURRENT_SOURCE_DIR}/profile_memory_bench.cpp)
  target_link_libraries(profile_memory_bench PRIVATE hw_ui)
endif()
