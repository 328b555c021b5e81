# rc_module(NAME) is true when the module folder NAME is part of this build (see RC_ONLY).
function(rc_module_enabled name out)
  if(RC_ONLY STREQUAL "" OR "${name}" IN_LIST RC_ONLY)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Adds every listed sub-folder that has a CMakeLists.txt and is enabled.
macro(rc_add_modules)
  foreach(_m ${ARGN})
    rc_module_enabled(${_m} _on)
    if(_on AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_m}/CMakeLists.txt)
      add_subdirectory(${_m})
    endif()
  endforeach()
endmacro()

# rc_library(NAME SOURCES... DEPS ...) : a static library of our own code, included by
# full path from the repository root (#include "platform/core/World.h").
function(rc_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE rc_warnings)
endfunction()

# rc_test(NAME SOURCES... DEPS ...) : one GoogleTest executable, registered with ctest.
function(rc_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  # While a test file is being written its target still configures elsewhere (a warning);
  # in CI a missing file is an error.
  set(_present)
  foreach(src ${A_SOURCES})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} OR IS_ABSOLUTE ${src})
      list(APPEND _present ${src})
    elseif(DEFINED ENV{CI})
      message(FATAL_ERROR "${name}: ${src} does not exist")
    else()
      message(WARNING "${name}: ${src} does not exist yet; left out of this build")
    endif()
  endforeach()
  if(NOT _present)
    return()
  endif()
  add_executable(${name} ${_present})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock rc_warnings)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RC_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
