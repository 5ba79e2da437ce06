# Fails when a file of a module includes a header of a module it does not
# use (see rifleman_module in Modules.cmake). Run by the module's build:
#   cmake -DSRC=src -DMODULE=name -DALLOWED="dir;dir..." -DSTAMP=file -P CheckIncludes.cmake
# ALLOWED[0] is the module's own folder. A header's module is its folder
# under src/: platform/X for the platform's, else the first folder.
list(GET ALLOWED 0 own)
file(GLOB_RECURSE files "${SRC}/${own}/*.cpp" "${SRC}/${own}/*.h")
set(bad "")
foreach(f ${files})
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(NOT EXISTS "${SRC}/${inc}")
      continue()  # beside the file, or not ours
    endif()
    string(REGEX MATCH "^platform/[^/]+" dir "${inc}")
    if(NOT dir)
      string(REGEX MATCH "^[^/]+" dir "${inc}")
    endif()
    list(FIND ALLOWED "${dir}" at)
    if(at EQUAL -1)
      file(RELATIVE_PATH rel "${SRC}" "${f}")
      string(APPEND bad "\n  src/${rel}: #include \"${inc}\" (${dir} is not a module ${MODULE} uses)")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "${MODULE}: includes that point up or sideways:${bad}\nAdd the module to USES in src/CMakeLists.txt if it belongs below, or move the code.")
endif()
file(TOUCH "${STAMP}")
