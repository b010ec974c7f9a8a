# The desktop backend's tests: its unit tests link the SDL backend into the
# engine tests; the program runs under Xvfb, without a display and without
# an audio device; the asset check lists what the code names and nobody made.
find_package(Python3 COMPONENTS Interpreter)

if(TARGET engine_desktop AND TARGET engine_tests)
  target_link_libraries(engine_tests PRIVATE engine_desktop)
endif()

if(Python3_FOUND)
  add_test(NAME desktop_asset_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_assets.py --root ${CMAKE_SOURCE_DIR})
endif()

if(TARGET engine_desktop AND Python3_FOUND)
  find_program(XVFB_RUN xvfb-run)
  set(DESKTOP_RUN ${SHOTS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/desktop_run.py
    --program $<TARGET_FILE:dorivuraver> --work ${CMAKE_CURRENT_BINARY_DIR}/desktop_runs)
  if(XVFB_RUN)
    add_test(NAME desktop_xvfb_window COMMAND ${DESKTOP_RUN} --mode xvfb --xvfb-run ${XVFB_RUN})
    add_test(NAME desktop_no_audio_device COMMAND ${DESKTOP_RUN} --mode no-audio --xvfb-run ${XVFB_RUN})
    # The shared popups shown by a console script, in a window, headless and silent.
    add_test(NAME desktop_xvfb_screens COMMAND ${DESKTOP_RUN} --mode screens --xvfb-run ${XVFB_RUN}
      --script ${CMAKE_CURRENT_LIST_DIR}/desktop_popups.script)
    # The star board (--board): a board in play with a bomb's pops, and the continue prompt.
    add_test(NAME desktop_xvfb_board COMMAND ${DESKTOP_RUN} --mode screens --xvfb-run ${XVFB_RUN}
      --arg=--board --script ${CMAKE_CURRENT_LIST_DIR}/desktop_board.script)
    # Without --verbose the terminal gets no debug line; the debug log beside the save has them.
    add_test(NAME desktop_xvfb_quiet_terminal COMMAND ${DESKTOP_RUN} --mode quiet --xvfb-run ${XVFB_RUN})
    # The tutorial from a fresh store: over the hub, the weapons screen and the first battle.
    add_test(NAME desktop_xvfb_guide COMMAND ${DESKTOP_RUN} --mode screens --xvfb-run ${XVFB_RUN}
      --tutorial --script ${CMAKE_CURRENT_LIST_DIR}/desktop_guide.script)
    set_tests_properties(desktop_xvfb_window desktop_no_audio_device desktop_xvfb_screens desktop_xvfb_board
      desktop_xvfb_guide desktop_xvfb_quiet_terminal PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
    # Under the sanitizer build, the X client and driver libraries the window
    # loads keep allocations until exit; leaks of our own code are caught by
    # the unit tests.
    if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
      set_tests_properties(desktop_xvfb_window desktop_no_audio_device desktop_xvfb_screens desktop_xvfb_board
        desktop_xvfb_guide desktop_xvfb_quiet_terminal PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
  # On an X server of its own: the server or the window taken away under a
  # running game, full screen on a bare server, the remote console's screenshot.
  find_program(XVFB_SERVER Xvfb)
  find_program(XDOTOOL xdotool)
  if(XVFB_SERVER AND XDOTOOL)
    set(DESKTOP_X11 ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/desktop_x11.py
      --program $<TARGET_FILE:dorivuraver> --work ${CMAKE_CURRENT_BINARY_DIR}/desktop_runs)
    add_test(NAME desktop_xvfb_display_lost COMMAND ${DESKTOP_X11} --mode lost)
    add_test(NAME desktop_xvfb_fullscreen_bare COMMAND ${DESKTOP_X11} --mode fullscreen)
    add_test(NAME desktop_xvfb_remote_screenshot COMMAND ${DESKTOP_X11} --mode remote-shot)
    set_tests_properties(desktop_xvfb_display_lost desktop_xvfb_fullscreen_bare desktop_xvfb_remote_screenshot
      PROPERTIES TIMEOUT 240)
  endif()
  add_test(NAME desktop_no_display COMMAND ${DESKTOP_RUN} --mode no-display)
  set_tests_properties(desktop_no_display PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
endif()
