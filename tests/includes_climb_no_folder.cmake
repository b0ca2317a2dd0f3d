# Fails when an include of the sources climbs out of its folder with "..": a quoted include
# looks in its own folder first, so ".." would reach a part that the include trees hide.
# Run as: cmake -D SOURCE_DIR=<source root> -P includes_climb_no_folder.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
     ${SOURCE_DIR}/toolkit/*.h ${SOURCE_DIR}/toolkit/*.cpp ${SOURCE_DIR}/designer/*.h
     ${SOURCE_DIR}/designer/*.cpp ${SOURCE_DIR}/fenox/*.h ${SOURCE_DIR}/fenox/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/fuzz/*.h
     ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp)
set(climbing)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line ${lines})
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    list(APPEND climbing "${name}: ${line}")
  endforeach()
endforeach()
if(climbing)
  list(JOIN climbing "\n" report)
  message(FATAL_ERROR "Includes that climb out of their folder:\n${report}")
endif()
