# The program starts headless, logs the start-up in order, writes its store and exits 0.
add_test(NAME program_headless_startup
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup_check.sh $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_headless_startup PROPERTIES TIMEOUT 60)
add_test(NAME program_bad_arguments
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bad_arguments_check.sh $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_bad_arguments PROPERTIES TIMEOUT 60)
