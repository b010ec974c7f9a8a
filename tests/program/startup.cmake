# The program starts headless, logs the start-up in order, writes its store and exits 0.
add_test(NAME program_headless_startup
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup_check.sh $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_headless_startup PROPERTIES TIMEOUT 60)
add_test(NAME program_bad_arguments
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bad_arguments_check.sh $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_bad_arguments PROPERTIES TIMEOUT 60)
# SIGKILL at spread-out moments of a first start and of a start on saved progress.
add_test(NAME program_killed_first_start
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/kill_first_start.py $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_killed_first_start PROPERTIES TIMEOUT 120)
