hw_fuzz_target(ipv6neighbour SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ipv6neighbour_fuzz.cpp DEPS hw_ipv6frames)
