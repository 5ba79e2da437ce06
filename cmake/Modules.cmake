# Every folder of src/ is one static library ("module"). Components register
# themselves from static initialisers, so executables link modules whole:
# an executable lists every module it needs with rifleman_link_modules().
# A module names the modules it uses (USES, each declared before it): the
# only modules whose headers it may include, directly or through the
# modules they use. (They are not link dependencies: a module linked whole
# twice defines every symbol twice, and CMake refuses one linked both whole
# and plain, so the executables' lists stay the one place of linking.)
# Its build runs
# cmake/CheckIncludes.cmake over its files first, so an include that points
# up or sideways fails to build, naming the file and the include.
# Third-party libraries flow from the module that uses them.

# rifleman_module(NAME DIR [USES module...] [LIBS lib...])
function(rifleman_module name dir)
  cmake_parse_arguments(M "" "" "USES;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_definitions(${name} PUBLIC RIFLEMAN_CONTENT_DIR="${RIFLEMAN_CONTENT_DIR}")
  target_link_libraries(${name} PUBLIC nlohmann_json::nlohmann_json glm::glm ${M_LIBS})
  # The folders it may include from: its own and those of every module it
  # uses, all the way down.
  set(allowed "${dir}")
  foreach(used ${M_USES})
    get_property(used_dirs GLOBAL PROPERTY "RIFLEMAN_MODULE_DIRS_${used}")
    if(NOT used_dirs)
      message(FATAL_ERROR "${name} uses ${used}, which is not declared before it")
    endif()
    list(APPEND allowed ${used_dirs})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY "RIFLEMAN_MODULE_DIRS_${name}" "${allowed}")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DSRC=${CMAKE_SOURCE_DIR}/src" "-DMODULE=${name}" "-DALLOWED=${allowed}"
            "-DSTAMP=${stamp}" -P "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    DEPENDS ${srcs} ${headers} "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    COMMENT "Checking the includes of ${name}" VERBATIM)
  add_custom_target(${name}_includes DEPENDS "${stamp}")
  add_dependencies(${name} ${name}_includes)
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
