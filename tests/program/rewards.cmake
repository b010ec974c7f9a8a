# The reward screens photographed in a window under Xvfb through the console's
# script: the prize machine, the missions, the combat record and achievements,
# the login reward.
find_package(Python3 COMPONENTS Interpreter)
find_program(REWARDS_XVFB_RUN xvfb-run)
if(Python3_FOUND AND TARGET engine_desktop AND REWARDS_XVFB_RUN)
  add_test(NAME desktop_xvfb_reward_screens
    COMMAND ${SHOTS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/desktop_run.py --program $<TARGET_FILE:dorivuraver>
      --work ${CMAKE_CURRENT_BINARY_DIR}/desktop_runs --mode screens --xvfb-run ${REWARDS_XVFB_RUN}
      --script ${CMAKE_CURRENT_LIST_DIR}/desktop_rewards.script)
  set_tests_properties(desktop_xvfb_reward_screens PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
  if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    set_tests_properties(desktop_xvfb_reward_screens PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
