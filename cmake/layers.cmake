# The program's layers, each a static library of its own folder under src/:
#
#   console < toolkit < printing < games < shell      (the core: no library of the host machine)
#   toolkit < host                                     (window, terminal, headless, files, printers)
#   shell, host < app                                  (the program entries' wiring)
#
# A layer reaches its headers as "<layer>/name.h" through an include root of its own that holds
# only that folder, and hands the root on to the layers above it with its library. So a file sees
# exactly the headers of its layer and the layers it links: an include that points up, or sideways
# into a layer it does not link, fails to build. Sources are picked up by folder, so a new screen
# or game needs no build edit.
#
# Used by the native build and by the browser build (web/CMakeLists.txt); set TARNWICK_ROOT first.

# tarnwick_include_root(<folder> <source dir>): the include root that holds <folder> alone, as a
# link to <source dir>; the root's path goes into the variable tarnwick_root_<folder>.
function(tarnwick_include_root folder source_dir)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${source_dir} ${root}/${folder} SYMBOLIC)
  endif()
  set(tarnwick_root_${folder} ${root} PARENT_SCOPE)
endfunction()

# tarnwick_layer(<layer> SOURCES <files...> LINKS <targets...>): the library tarnwick_<layer>.
function(tarnwick_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  tarnwick_include_root(${layer} ${TARNWICK_ROOT}/src/${layer})
  add_library(tarnwick_${layer} STATIC ${arg_SOURCES})
  target_include_directories(tarnwick_${layer} PUBLIC ${tarnwick_root_${layer}})
  target_link_libraries(tarnwick_${layer} PUBLIC ${arg_LINKS})
  set(tarnwick_root_${layer} ${tarnwick_root_${layer}} PARENT_SCOPE)
endfunction()

# tarnwick_layer_sources(<variable> <layer>): the layer's sources, every .cpp below its folder.
function(tarnwick_layer_sources variable layer)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${TARNWICK_ROOT}/src/${layer}/*.cpp)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The core's five layers, the same in both builds. The built-in fonts' source belongs to the
# console, which serves them.
function(tarnwick_core_layers embedded_fonts_source)
  tarnwick_layer_sources(console_sources console)
  tarnwick_layer(console SOURCES ${console_sources} ${embedded_fonts_source})
  target_compile_definitions(tarnwick_console PUBLIC TARNWICK_VERSION="${PROJECT_VERSION}")
  set(below console)
  foreach(layer toolkit printing games shell)
    tarnwick_layer_sources(sources ${layer})
    tarnwick_layer(${layer} SOURCES ${sources} LINKS tarnwick_${below})
    set(below ${layer})
  endforeach()
endfunction()
