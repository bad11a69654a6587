# What the refusal scripts share: writes the drawings' catalogue CATALOGUE
# and one input file into a fresh WORK folder, runs CONTENTGEN over the
# pack and fails unless the run stops with a message matching EXPECTED.
# WHAT names the input in the messages. An optional pair after EXPECTED is
# a second file of the pack and its contents (a lineup beside its people).
function(expect_refusal pack file contents what expected)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/in/clipart.txt "${CATALOGUE}")
  file(WRITE ${WORK}/in/${pack}/${file} "${contents}")
  if(ARGC GREATER 6)
    file(WRITE ${WORK}/in/${pack}/${ARGV5} "${ARGV6}")
  endif()
  execute_process(COMMAND ${CONTENTGEN} pack ${pack} ${WORK}/in ${WORK}/out
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(status EQUAL 0)
    message(FATAL_ERROR "contentgen built ${what}, which it must refuse")
  endif()
  if(NOT error MATCHES "${expected}")
    message(FATAL_ERROR "contentgen refused ${what} without saying why: ${error}")
  endif()
  message(STATUS "${what} refused: ${error}")
endfunction()
