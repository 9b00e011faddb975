hw_fuzz_target(sendrequest SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sendrequest_fuzz.cpp DEPS hw_helperprotocol)
