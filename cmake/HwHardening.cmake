# The hardening Debian builds its packages with (dpkg-buildflags), for every program here: a
# stack protector, format strings checked, fortified libc calls, position-independent
# executables, and relocations made read-only once all are bound at start (RELRO, BIND_NOW).
# The capture helper holds a capability; lintian checks every program of the package.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Werror=format-security)
add_link_options(LINKER:-z,relro,-z,now)

# Fortified calls need the optimiser (glibc warns without it) and would hide buffer errors from
# the sanitizers' own checks, so Debug and sanitizer builds go without. HW_FORTIFY tells the
# package tests what to expect.
set(HW_FORTIFY OFF)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(HW_FORTIFY ON)
  add_compile_definitions(_FORTIFY_SOURCE=2)
endif()
