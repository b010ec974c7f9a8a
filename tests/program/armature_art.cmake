# The armature art generator: the committed exports and hit tables are exactly
# what it makes (it also checks the monsters' pictures against their outlines,
# the frame events against the tables and every export against its format).
# It runs with Debian's Python, which has python3-pil.
find_program(ART_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(ART_PYTHON3)
  # It paints on every core.
  add_test(NAME armature_art_reproduce
    COMMAND ${ART_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/gen_armature_art.py --check)
  set_tests_properties(armature_art_reproduce PROPERTIES TIMEOUT 900)
endif()

# Screenshots of the art in a window under Xvfb: the monsters walking,
# striking, falling and jumping, and the gun pictures at every level.
if(TARGET engine_desktop)
  add_executable(armature_gallery ${CMAKE_CURRENT_LIST_DIR}/armature_gallery.cpp)
  target_link_libraries(armature_gallery PRIVATE game engine_desktop)
  find_program(GALLERY_XVFB_RUN xvfb-run)
  if(GALLERY_XVFB_RUN)
    add_test(NAME armature_gallery_screenshots
      COMMAND ${GALLERY_XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:armature_gallery>
        ${CMAKE_CURRENT_BINARY_DIR}/armature_gallery_shots)
    # The window system libraries keep allocations until exit.
    set_tests_properties(armature_gallery_screenshots PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
