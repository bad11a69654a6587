# Included by ctest before it runs (TEST_INCLUDE_FILES): registers one test
# per GoogleTest suite of EXE, all of the suite's cases in one process. Under
# the sanitizers a process takes a good part of a second to start and to
# check for leaks at its end, more than most cases take to run.
# In: EXE, WORKDIR, PREFIX, LABEL, OUT (the file of add_test calls, made
# again when the executable is newer).
if(NOT EXISTS "${EXE}")
  add_test("${PREFIX}${EXE}_NOT_BUILT" "${EXE}")
  return()
endif()
if(NOT EXISTS "${OUT}" OR NOT "${OUT}" IS_NEWER_THAN "${EXE}"
   OR NOT "${OUT}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 60
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}\n${errors}")
  endif()
  # Suites stand at the line's start ("Suite." or "Prefix/Suite/0.  # ..."),
  # their cases indented below.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(calls "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(NOT suite STREQUAL "" AND line MATCHES "^  [^ ]")
      set(name "${PREFIX}${suite}")
      string(APPEND calls
        "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] LABELS [==[${LABEL}]==]"
        " ENVIRONMENT [==[SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy]==])\n")
      set(suite "")
    endif()
  endforeach()
  if(calls STREQUAL "")
    message(FATAL_ERROR "${EXE} lists no tests:\n${listing}")
  endif()
  file(WRITE "${OUT}" "${calls}")
endif()
include("${OUT}")
