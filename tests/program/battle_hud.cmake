# Level 1 played from the briefing to its end by a console script, headless:
# the HUD's fire button held with press/release, aimed with aim.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME program_battle_hud
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/battle_hud_check.py $<TARGET_FILE:dorivuraver>
      ${CMAKE_CURRENT_LIST_DIR}/battle_hud.script)
  set_tests_properties(program_battle_hud PROPERTIES TIMEOUT 300)
endif()
