# Runs the game twice with the same seed and script and fails unless the two traces are the
# same byte for byte.
#   cmake -DGAME=<robot-city> -DSCRIPT=<file> -DSEED=<n> -DOUT=<prefix> -P SameTrace.cmake
foreach(run a b)
  execute_process(
    COMMAND ${GAME} --headless --seed ${SEED} --script ${SCRIPT} --trace ${OUT}.${run}.jsonl
    RESULT_VARIABLE code OUTPUT_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${SCRIPT} failed (exit ${code})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.a.jsonl ${OUT}.b.jsonl
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  file(STRINGS ${OUT}.a.jsonl a)
  file(STRINGS ${OUT}.b.jsonl b)
  list(LENGTH a na)
  list(LENGTH b nb)
  set(i 0)
  while(i LESS na AND i LESS nb)
    list(GET a ${i} la)
    list(GET b ${i} lb)
    if(NOT la STREQUAL lb)
      math(EXPR line "${i} + 1")
      message(FATAL_ERROR "the traces differ at line ${line}:\n  ${la}\n  ${lb}")
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  message(FATAL_ERROR "the traces differ in length (${na} and ${nb} lines)")
endif()
file(SIZE ${OUT}.a.jsonl size)
if(size EQUAL 0)
  message(FATAL_ERROR "the trace is empty")
endif()
