# The sound generator: the committed sounds are exactly what it makes, every
# sound the code names has a recipe, and the decoded files keep their
# lengths, levels and gun families apart.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME sound_assets_reproduce
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_sounds.py --root ${CMAKE_SOURCE_DIR} --check)
  add_test(NAME sound_assets_measure
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_sounds.py --root ${CMAKE_SOURCE_DIR} --report)
  set_tests_properties(sound_assets_reproduce sound_assets_measure PROPERTIES TIMEOUT 600)
  # The three music loops are built side by side, each on a core of its own.
  set_tests_properties(sound_assets_reproduce PROPERTIES PROCESSORS 3)
endif()
