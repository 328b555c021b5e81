# Warnings are errors everywhere in our own code; third-party headers come in as SYSTEM.
add_library(rc_warnings INTERFACE)
target_compile_options(rc_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives on std::variant / coroutine frames at -O2.
  target_compile_options(rc_warnings INTERFACE -Wno-maybe-uninitialized -Wno-dangling-pointer)
endif()
