# Runs the content generator over the packs whose pictures, sounds and
# movies are drawn from noise and random numbers, and fails when any file
# differs from the build's run over the same manifests (in BUILT/PACK, the
# movies in BUILT_MOVIES): generated content must depend on the manifests
# alone.
foreach(pack cases map audio cutscenes)
  execute_process(COMMAND ${CONTENTGEN} pack ${pack} ${CONTENT} ${WORK}/a/${pack}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "contentgen pack ${pack} failed: ${status}")
  endif()
  set(built ${BUILT}/${pack})
  if(pack STREQUAL "cutscenes")
    set(built ${BUILT_MOVIES})
  endif()
  file(GLOB_RECURSE files RELATIVE ${WORK}/a/${pack} ${WORK}/a/${pack}/*)
  list(LENGTH files count)
  if(count EQUAL 0)
    message(FATAL_ERROR "contentgen pack ${pack} wrote nothing")
  endif()
  foreach(f ${files})
    file(SHA256 ${WORK}/a/${pack}/${f} first)
    if(NOT EXISTS ${built}/${f})
      message(FATAL_ERROR "${pack}/${f} was written by one run only")
    endif()
    file(SHA256 ${built}/${f} second)
    if(NOT first STREQUAL second)
      message(FATAL_ERROR "${pack}/${f} differs between two runs")
    endif()
  endforeach()
  message(STATUS "${pack}: ${count} files identical")
endforeach()
file(REMOVE_RECURSE ${WORK})
