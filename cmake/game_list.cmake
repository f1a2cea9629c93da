# tarnwick_game_names(<variable>): the names of the rows of the list of the games
# (src/games/game_list.h, one "GAME(name)" line each), in menu order. The build reconfigures when
# the list changes.
function(tarnwick_game_names variable)
  set(list_file ${CMAKE_SOURCE_DIR}/src/games/game_list.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(READ ${list_file} text)
  string(REGEX MATCHALL "\n *GAME\\([a-z0-9_]+\\)" rows "${text}")
  set(names)
  foreach(row ${rows})
    string(REGEX REPLACE "\n *GAME\\(([a-z0-9_]+)\\)" "\\1" name "${row}")
    list(APPEND names ${name})
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()
