# From the start to the hub as a player's machine runs it: the usage events of
# the start-up screens reach a log server in a real-time window run, and a
# headless run without --seconds keeps to the wall clock.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  set(HUB_RUN ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/hub_run.py
    --program $<TARGET_FILE:dorivuraver> --work ${CMAKE_CURRENT_BINARY_DIR}/hub_runs)
  add_test(NAME program_headless_paced COMMAND ${HUB_RUN} --mode paced)
  set_tests_properties(program_headless_paced PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
  find_program(HUB_XVFB_RUN xvfb-run)
  if(TARGET engine_desktop AND HUB_XVFB_RUN)
    add_test(NAME desktop_hub_usage_log COMMAND ${HUB_RUN} --mode log-server --xvfb-run ${HUB_XVFB_RUN})
    # The loading screen, the hub and its settings panel photographed in a window.
    add_test(NAME desktop_xvfb_hub_screens
      COMMAND ${SHOTS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/desktop_run.py --program $<TARGET_FILE:dorivuraver>
        --work ${CMAKE_CURRENT_BINARY_DIR}/desktop_runs --mode screens --xvfb-run ${HUB_XVFB_RUN}
        --script ${CMAKE_CURRENT_LIST_DIR}/desktop_hub.script)
    set_tests_properties(desktop_hub_usage_log desktop_xvfb_hub_screens PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
    if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
      set_tests_properties(desktop_hub_usage_log desktop_xvfb_hub_screens
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endif()
