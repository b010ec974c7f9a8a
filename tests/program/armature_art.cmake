# The armature art generator: the committed exports and hit tables are exactly
# what it makes (it also checks the monsters' pictures against their outlines,
# the frame events against the tables and every export against its format).
# It runs with Debian's Python, which has python3-pil.
find_program(ART_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(ART_PYTHON3)
  add_test(NAME armature_art_reproduce
    COMMAND ${ART_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/gen_armature_art.py --check --jobs 2)
  set_tests_properties(armature_art_reproduce PROPERTIES TIMEOUT 900)
endif()
