# Installs the game into a fresh prefix and plays the installed copy from another folder: it
# finds its assets beside its program, not in the source tree; the menu entry and the software
# centre's description pass Debian's validators.
#   cmake -DBUILD=<build dir> -DOUT=<scratch dir> -P Install.cmake
file(REMOVE_RECURSE ${OUT})
set(prefix ${OUT}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${err}")
endif()

set(game ${prefix}/games/robot-city)
set(id com.example.robotcity)
foreach(file ${game} ${prefix}/share/games/robot-city/assets/scenes/build.json
    ${prefix}/share/applications/${id}.desktop ${prefix}/share/metainfo/${id}.metainfo.xml
    ${prefix}/share/icons/hicolor/256x256/apps/${id}.png ${prefix}/share/man/man6/robot-city.6)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

foreach(check "desktop-file-validate;${prefix}/share/applications/${id}.desktop"
    "appstreamcli;validate;--no-net;${prefix}/share/metainfo/${id}.metainfo.xml")
  execute_process(COMMAND ${check} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${check} failed (${code}):\n${out}${err}")
  endif()
endforeach()

# The player's own folders, and a working folder with nothing of the game's in it.
set(ENV{HOME} ${OUT}/home)
unset(ENV{XDG_DATA_HOME})
unset(ENV{XDG_CONFIG_HOME})
unset(ENV{XDG_STATE_HOME})
unset(ENV{ROBOT_CITY_ASSETS})
file(MAKE_DIRECTORY ${OUT}/elsewhere ${OUT}/home)
execute_process(COMMAND ${game} --headless --seconds 3 WORKING_DIRECTORY ${OUT}/elsewhere
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "scene name=MainMenu index=1")
  message(FATAL_ERROR "the installed game did not play (exit ${code}):\n${out}${err}")
endif()

# The scenes it plays are the installed ones: without the mission in the installed build list,
# the installed game has no mission.
set(build ${prefix}/share/games/robot-city/assets/scenes/build.json)
file(READ ${build} scenes)
string(JSON last LENGTH "${scenes}" scenes)
math(EXPR last "${last} - 1")
string(JSON name GET "${scenes}" scenes ${last} name)
string(JSON scenes REMOVE "${scenes}" scenes ${last})
file(WRITE ${build} "${scenes}")
execute_process(COMMAND ${game} --headless --scene ${name} WORKING_DIRECTORY ${OUT}/elsewhere
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "there is no scene \"${name}\"")
  message(FATAL_ERROR "the installed game read other assets than its own (exit ${code}):\n${err}")
endif()
file(REMOVE_RECURSE ${OUT})
