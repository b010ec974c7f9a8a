# The star board as a player drives it: --board, taps on its cells, the
# continue prompt's two answers and a restore, seen through the console.
add_test(NAME program_board_script
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/board_check.sh $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_board_script PROPERTIES TIMEOUT 120)
