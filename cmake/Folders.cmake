# Each folder of src/ is one library. Its headers are seen only by targets
# that link it: the library's public include folder is a root of its own that
# holds nothing but a link named after the folder, so `#include "flow/X.h"`
# finds the header only where flow is linked, and an include against the
# layer order (docs/ARCHITECTURE.md) fails to compile.

# Gives `target` the include root that shows src/<folder> as "<folder>/".
function(bolt_brawl_include_root target folder)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${folder}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# bolt_brawl_game_folder(<folder> LINKS <lower folders>... SOURCES <files>...
#                        [PRIVATE_LINKS <libraries>...])
# The game folder src/<folder> as the library bb_<folder>. LINKS names the
# game folders (or bb_engine) right below it; what they link comes along.
function(bolt_brawl_game_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;SOURCES;PRIVATE_LINKS")
  add_library(bb_${folder} STATIC ${arg_SOURCES})
  bolt_brawl_include_root(bb_${folder} ${folder})
  foreach(lower IN LISTS arg_LINKS)
    if(TARGET ${lower})
      target_link_libraries(bb_${folder} PUBLIC ${lower})
    else()
      target_link_libraries(bb_${folder} PUBLIC bb_${lower})
    endif()
  endforeach()
  if(arg_PRIVATE_LINKS)
    target_link_libraries(bb_${folder} PRIVATE ${arg_PRIVATE_LINKS})
  endif()
endfunction()
