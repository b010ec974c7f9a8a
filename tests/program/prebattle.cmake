# The briefing and the preparation under Xvfb, reached with the console's play.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET engine_desktop AND Python3_FOUND)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME desktop_xvfb_prebattle
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/prebattle_screens.sh $<TARGET_FILE:dorivuraver> ${SHOTS_PYTHON}
        ${CMAKE_CURRENT_LIST_DIR} ${XVFB_RUN} ${CMAKE_CURRENT_BINARY_DIR}/desktop_runs)
    set_tests_properties(desktop_xvfb_prebattle PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
    if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
      set_tests_properties(desktop_xvfb_prebattle PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endif()
