# Level 1 played from the briefing to its end by a console script, headless:
# the HUD's fire button held with press/release, aimed with aim.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME program_battle_hud
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/battle_hud_check.py $<TARGET_FILE:dorivuraver>
      ${CMAKE_CURRENT_LIST_DIR}/battle_hud.script)
  set_tests_properties(program_battle_hud PROPERTIES TIMEOUT 300)
endif()

# The same battle in a window under Xvfb, photographed while fire is held and after.
if(TARGET engine_desktop AND Python3_FOUND)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME desktop_xvfb_hud
      COMMAND ${SHOTS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/hud_screens.py $<TARGET_FILE:dorivuraver>
        ${CMAKE_CURRENT_LIST_DIR}/desktop_hud.script ${XVFB_RUN} ${CMAKE_CURRENT_BINARY_DIR}/desktop_runs/hud)
    set_tests_properties(desktop_xvfb_hud PROPERTIES TIMEOUT 300)
    if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
      set_tests_properties(desktop_xvfb_hud PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endif()

# The HUD's layout, pictures and fonts are what tools/make_hud_assets.py writes.
if(EXISTS /usr/bin/python3)
  add_test(NAME hud_assets_reproduce COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/make_hud_assets.py --check)
endif()
