# Every folder of src/ is one static library ("module"). Components register
# themselves from static initialisers, so executables link modules whole.
# Modules do not link each other: an executable lists every module it needs
# with rifleman_link_modules(), and third-party libraries flow from the module
# that uses them.

# rifleman_module(NAME DIR [LIBS lib...])
function(rifleman_module name dir)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
  if(NOT srcs)
    set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_definitions(${name} PUBLIC RIFLEMAN_CONTENT_DIR="${RIFLEMAN_CONTENT_DIR}")
  target_link_libraries(${name} PUBLIC nlohmann_json::nlohmann_json glm::glm ${M_LIBS})
endfunction()

# rifleman_link_modules(TARGET module...)
function(rifleman_link_modules target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARGN}>")
endfunction()

# rifleman_test(NAME MODULES mod... SOURCES dir-or-file... [ENVIRONMENT VAR=value...])
function(rifleman_test name)
  cmake_parse_arguments(T "" "" "MODULES;SOURCES;ENVIRONMENT" ${ARGN})
  set(srcs "")
  foreach(s ${T_SOURCES})
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/${s}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${s}/*.cpp")
      list(APPEND srcs ${found})
    else()
      list(APPEND srcs "${CMAKE_SOURCE_DIR}/tests/${s}")
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  rifleman_link_modules(${name} ${T_MODULES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  # The discovered tests' properties are one flat list, so a second
  # ENVIRONMENT entry would be read as a property name: the extra variable
  # goes in as an environment modification of its own (one at most).
  set(extra "")
  list(LENGTH T_ENVIRONMENT n)
  if(n GREATER 1)
    message(FATAL_ERROR "rifleman_test(${name}): one ENVIRONMENT entry at most")
  elseif(n EQUAL 1)
    string(REGEX REPLACE "^([^=]*)=(.*)$" "\\1=set:\\2" modification "${T_ENVIRONMENT}")
    set(extra ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "RIFLEMAN_HEADLESS=1" ${extra})
endfunction()
