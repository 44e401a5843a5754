# Fails when a C++ file of the project is not laid out as .clang-format says. Prints how many files
# it checked and the offenders; `clang-format -i FILE` mends one.
# Usage: cmake -DROOT=<source dir> -DCLANG_FORMAT=<program> -P check_format.cmake
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found; install the Debian package clang-format")
endif()
set(patterns)
foreach(dir src kbupdate tests bench fuzz tools)
  list(APPEND patterns ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${patterns})
list(SORT sources)
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "format: no C++ files found below ${ROOT}")
endif()
# One call for all files; clang-format names every offending file in its diagnostics.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --ferror-limit=1 ${sources}
  WORKING_DIRECTORY ${ROOT}
  RESULT_VARIABLE rc
  ERROR_VARIABLE diagnostics)
set(offenders)
foreach(f IN LISTS sources)
  string(FIND "${diagnostics}" "${f}:" at)
  if(NOT at EQUAL -1)
    list(APPEND offenders ${f})
  endif()
endforeach()
if(offenders OR NOT rc EQUAL 0)
  list(LENGTH offenders bad)
  string(REPLACE ";" "\n  " text "${offenders}")
  message(FATAL_ERROR "format: ${bad} of ${count} C++ files do not match .clang-format "
                      "(mend with clang-format -i):\n  ${text}\n${diagnostics}")
endif()
message(STATUS "format ok: ${count} C++ files (src, kbupdate, tests, bench, fuzz, tools) match .clang-format")
