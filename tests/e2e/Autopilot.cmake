# Lets the game play itself and fails unless it exits 0 having won at least one mission.
#   cmake -DGAME=<robot-city> -DSECONDS=<game seconds> -P Autopilot.cmake
execute_process(COMMAND ${GAME} --headless --autopilot --seconds ${SECONDS}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "autopilot: level [0-9?]+ (won|lost) at [^\n]*" missions "${out}")
string(REPLACE ";" "\n  " shown "${missions}")
message(STATUS "missions:\n  ${shown}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the autopilot run failed (exit ${code})\n${err}")
endif()
if(NOT out MATCHES "autopilot: level [0-9]+ won at")
  message(FATAL_ERROR "no mission won in ${SECONDS} s of game time\n${out}")
endif()
