# The code in parts, each a static library that sees only its own headers and the public headers
# of the parts it uses, so that the compiler holds the order of the parts: an include of a part
# that is not used (above it, or beside it) finds no header and fails, however it is spelled.
#
# A part is declared after every part it uses; that is the order's one check (a part that names
# a part not yet declared stops the configuration, naming both). Each part gets a tree of its
# own in the build directory: its own folders whole (internal/ included), and of every part it
# uses, directly or through another, the headers at the top of that part's folders (never
# internal/). The source root itself is on no include path. A quoted include still finds its
# own folder first, so an include that climbs with ".." is refused by the test
# includes_climb_no_folder (tests/includes_climb_no_folder.cmake).

set(declared_parts)

# The folders of a part, and every part it uses directly or through another.
function(part_folders part out)
  get_property(folders GLOBAL PROPERTY part_${part}_folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
function(part_uses_all part out)
  get_property(uses GLOBAL PROPERTY part_${part}_uses_all)
  set(${out} ${uses} PARENT_SCOPE)
endfunction()

# Makes the include tree of `target`: `own` folders whole, the public headers of the parts in
# `seen`, and `whole` folders whole (a test's view of the internals it tests).
function(make_include_tree target own seen whole)
  set(tree ${CMAKE_BINARY_DIR}/include_trees/${target})
  file(REMOVE_RECURSE ${tree})
  foreach(folder ${own} ${whole})
    get_filename_component(parent ${tree}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${tree}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
    endif()
  endforeach()
  foreach(part ${seen})
    part_folders(${part} folders)
    foreach(folder ${folders})
      if(folder IN_LIST own OR folder IN_LIST whole)
        continue()
      endif()
      file(MAKE_DIRECTORY ${tree}/${folder})
      file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
      foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${tree}/${folder}/${name} SYMBOLIC)
      endforeach()
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${tree})
endfunction()

# The parts that `uses` name, with every part they use in turn.
function(closure_of uses out)
  set(all ${uses})
  foreach(used ${uses})
    part_uses_all(${used} below)
    list(APPEND all ${below})
  endforeach()
  list(REMOVE_DUPLICATES all)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# code_part(<name> FOLDERS <folder>... [USES <part>...] [WHOLE <folder>...]): a library of the
# .cpp files at the top of its folders (a main.cpp is a program's, not the library's). WHOLE
# names folders of the parts it uses whose internals it sees too: the test backend's hooks.
function(code_part name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES;WHOLE")
  foreach(used ${arg_USES})
    if(NOT used IN_LIST declared_parts)
      message(FATAL_ERROR "The part ${name} uses ${used}, which is not declared before it: "
                          "a part may use only the parts below it.")
    endif()
  endforeach()
  set(sources)
  foreach(folder ${arg_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${arg_USES})
  closure_of("${arg_USES}" seen)
  set_property(GLOBAL PROPERTY part_${name}_folders ${arg_FOLDERS})
  set_property(GLOBAL PROPERTY part_${name}_uses_all ${seen})
  make_include_tree(${name} "${arg_FOLDERS}" "${seen}" "${arg_WHOLE}")
  if(BUILD_FUZZERS)
    # Coverage for the fuzzers; the tests and programs link the same libraries.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(precompile_libraries AND first_library)
    target_precompile_headers(${name} REUSE_FROM ${first_library})
  elseif(precompile_libraries)
    target_precompile_headers(${name} PRIVATE ${common_headers})
    set(first_library ${name} PARENT_SCOPE)
  endif()
  set(declared_parts ${declared_parts} ${name} PARENT_SCOPE)
  # The part linked alone with only the parts it uses, into a program that does nothing: a call
  # to any other part fails there. Built by the test parts_link_alone, not by default.
  add_executable(${name}_alone EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/part_alone_main.cpp $<TARGET_OBJECTS:${name}>)
  target_link_libraries(${name}_alone PRIVATE ${arg_USES})
  set_target_properties(${name}_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/parts_alone)
  set_property(GLOBAL APPEND PROPERTY parts_alone ${name}_alone)
endfunction()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/part_alone_main.cpp CONTENT "int main() {}\n")

# sees_parts(<target> [USES <part>...] [WHOLE <folder>...] [FOLDERS <folder>...]): a program,
# test, fuzz target or bench that sees the public headers of the parts it uses, its own
# `FOLDERS` whole and the `WHOLE` folders whole (the internals a test looks into).
function(sees_parts target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;WHOLE;FOLDERS")
  closure_of("${arg_USES}" seen)
  make_include_tree(${target} "${arg_FOLDERS}" "${seen}" "${arg_WHOLE}")
endfunction()
