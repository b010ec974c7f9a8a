# The README's pictures: tools/make_readme_shots.py still plays its script in a
# window under Xvfb and writes three pictures (into the build tree), and the
# window run plays as the same script does headless.
if(TARGET engine_desktop AND EXISTS /usr/bin/python3)
  add_test(NAME desktop_xvfb_readme_shots
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/readme_shots_check.py $<TARGET_FILE:dorivuraver>
      ${CMAKE_CURRENT_BINARY_DIR}/readme_shots)
  set_tests_properties(desktop_xvfb_readme_shots PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS xvfb)
  if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    set_tests_properties(desktop_xvfb_readme_shots PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
