if(TARGET hw_ui)
  add_executable(ui_sweep_bench ${CMAKE_CURRENT_SOURCE_DIR}/ui_sweep_bench.cpp)
  target_link_libraries(ui_sweep_bench PRIVATE hw_ui benchmark::benchmark)
endif()
