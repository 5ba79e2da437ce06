# The include check (cmake/CheckIncludes.cmake) on a fixture of two modules:
# the lower one includes the upper one's header. Declared as using it, the
# check passes; not declared, it fails and names the file and the include.
#   cmake -DCHECK=cmake/CheckIncludes.cmake -DFIXTURE=tests/includes/fixture -DOUT=dir -P CheckIncludesTest.cmake
file(REMOVE "${OUT}/ok.stamp" "${OUT}/bad.stamp")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DSRC=${FIXTURE}" -DMODULE=low "-DALLOWED=low;high" "-DSTAMP=${OUT}/ok.stamp"
                -P "${CHECK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}/ok.stamp")
  message(FATAL_ERROR "a declared use was refused: ${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" "-DSRC=${FIXTURE}" -DMODULE=low "-DALLOWED=low" "-DSTAMP=${OUT}/bad.stamp"
                -P "${CHECK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS "${OUT}/bad.stamp")
  message(FATAL_ERROR "an include of an undeclared module passed")
endif()
string(FIND "${err}" "src/low/Down.cpp: #include \"high/Top.h\" (high is not a module low uses)" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the refusal does not name the file and the include:\n${err}")
endif()
