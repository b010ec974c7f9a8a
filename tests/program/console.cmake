# A scripted headless run: each console command answers one line; the first error line ends the run with 1.
add_test(NAME program_console_script
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/console_check.sh $<TARGET_FILE:dorivuraver> ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(program_console_script PROPERTIES TIMEOUT 60)
