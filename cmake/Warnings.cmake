# Warnings are errors everywhere in our own code; third-party headers come in as SYSTEM.
add_library(rc_warnings INTERFACE)
target_compile_options(rc_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wimplicit-fallthrough -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(rc_warnings INTERFACE -Wnull-dereference)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives at -O2 (std::variant, coroutine frames, std::string
  # appends; and null dereferences through references it cannot see are bound).
  target_compile_options(rc_warnings INTERFACE -Wno-maybe-uninitialized -Wno-dangling-pointer -Wno-restrict)
endif()
