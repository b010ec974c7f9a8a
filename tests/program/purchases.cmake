# Every way to pay, ended right after each of the store's commits in turn
# (the store's exit hook): the next start finds the payment and the goods, or
# neither. And a won level kept when the program ends on its result screen.
add_test(NAME program_killed_purchases
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/kill_purchases.py $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_killed_purchases PROPERTIES TIMEOUT 300)
add_test(NAME program_won_level_kept
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/won_level_kept.py $<TARGET_FILE:dorivuraver>)
set_tests_properties(program_won_level_kept PROPERTIES TIMEOUT 120)
