# Level 1 quit twice by console scripts, headless: from the pause menu with the
# gift popup up, and by the end of the program during a battle after a purchase.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME program_battle_quit
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/battle_quit_check.py $<TARGET_FILE:dorivuraver>
      ${CMAKE_CURRENT_LIST_DIR}/battle_quit_first.script ${CMAKE_CURRENT_LIST_DIR}/battle_quit.script)
  set_tests_properties(program_battle_quit PROPERTIES TIMEOUT 300)
endif()
