# Soundness over time, headless: 200 battles in a row in one run (registry,
# scene nodes, resident memory, store integrity), and SIGKILL at seeded random
# moments of a result screen (every credit shown is kept, once).
add_test(NAME program_soak_battles
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/soak_battles.py $<TARGET_FILE:dorivuraver> --battles 200)
set_tests_properties(program_soak_battles PROPERTIES TIMEOUT 600)
add_test(NAME program_killed_result_screen
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/kill_result_screen.py $<TARGET_FILE:dorivuraver> --kills 50)
set_tests_properties(program_killed_result_screen PROPERTIES TIMEOUT 300)
if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
  # The sanitizer's quarantine holds freed memory: the figures are printed, not judged.
  set_tests_properties(program_soak_battles PROPERTIES ENVIRONMENT "SOAK_MEMORY_UNJUDGED=1")
endif()
