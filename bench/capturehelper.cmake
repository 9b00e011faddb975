# Needs root: brings up a namespace lab of its own, like the lab tests.
if(TARGET hw_lab_fixture)
  add_executable(capturehelper_lab_bench ${CMAKE_CURRENT_SOURCE_DIR}/capturehelper_lab_bench.cpp)
  target_link_libraries(capturehelper_lab_bench PRIVATE hw_net hw_lab_fixture PkgConfig::PCAP)
  target_include_directories(capturehelper_lab_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
