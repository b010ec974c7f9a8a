# The weapons screen, the shop and the mercenary screen photographed in a
# window under Xvfb, from a fresh game through the hub's buttons.
find_package(Python3 COMPONENTS Interpreter)
find_program(SHOP_XVFB_RUN xvfb-run)
if(Python3_FOUND AND TARGET engine_desktop AND SHOP_XVFB_RUN)
  add_test(NAME desktop_xvfb_shop_screens
    COMMAND ${SHOTS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/desktop_run.py --program $<TARGET_FILE:dorivuraver>
      --work ${CMAKE_CURRENT_BINARY_DIR}/shop_runs --mode screens --xvfb-run ${SHOP_XVFB_RUN}
      --script ${CMAKE_CURRENT_LIST_DIR}/desktop_shop.script)
  set_tests_properties(desktop_xvfb_shop_screens PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
  if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    set_tests_properties(desktop_xvfb_shop_screens PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
