# SPDX-License-Identifier: GPL-3.0-or-later
# Run by ctest before the tests: one test for each suite of a test program, which runs that
# suite's cases in one process. PROGRAM, ENVIRONMENT (listed in it too), TIMEOUT, COSTS (suite,
# cost, ...) and CMAKE come from the including file.
if(NOT EXISTS "${PROGRAM}")
  # Not built yet: a test that fails saying so, instead of no tests at all.
  add_test("${PROGRAM}_NOT_BUILT" "${PROGRAM}")
  return()
endif()
execute_process(COMMAND "${CMAKE}" -E env ${ENVIRONMENT} "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${listed}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts at the margin and ends its name with a dot; a typed suite's has a comment.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${PROGRAM}" "--gtest_filter=${suite}.*")
    # Shown as skipped when none of its cases ran, as each case alone would be.
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${ENVIRONMENT}" TIMEOUT "${TIMEOUT}"
      SKIP_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
    list(FIND COSTS "${suite}" at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET COSTS ${at} cost)
      set_tests_properties("${suite}" PROPERTIES COST ${cost})
    endif()
  endif()
endforeach()
