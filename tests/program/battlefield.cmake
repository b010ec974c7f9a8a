# The battlefields: their tile maps agree with their backdrops (Debian's
# python3 with python3-pil reads the pictures), and under Xvfb the viewer
# draws each backdrop with a level's walking ground over it.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(SYSTEM_PYTHON3)
  add_test(NAME battlefield_sky_check
    COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/battlefield_sky_check.py --root ${CMAKE_SOURCE_DIR})
  set_tests_properties(battlefield_sky_check PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()
