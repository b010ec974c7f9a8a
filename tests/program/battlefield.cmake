# The battlefields: their tile maps agree with their backdrops (Debian's
# python3 with python3-pil reads the pictures), and under Xvfb the viewer
# draws each backdrop with a level's walking ground over it.
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(SYSTEM_PYTHON3)
  add_test(NAME battlefield_sky_check
    COMMAND ${SYSTEM_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/battlefield_sky_check.py --root ${CMAKE_SOURCE_DIR})
  set_tests_properties(battlefield_sky_check PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()

if(TARGET engine_desktop)
  add_executable(battlefield_view ${CMAKE_CURRENT_LIST_DIR}/battlefield_view.cpp)
  target_link_libraries(battlefield_view PRIVATE game engine_desktop)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    # One level per backdrop, whole and at the battle's scale; the pictures
    # land in the build tree for a look.
    set(_shots ${CMAKE_CURRENT_BINARY_DIR}/battlefield_shots)
    file(MAKE_DIRECTORY ${_shots})
    foreach(_shot "map2;2;1" "map3;3;1" "map6;5;1" "map6;1004;2")
      list(GET _shot 0 _map)
      list(GET _shot 1 _level)
      list(GET _shot 2 _kind)
      add_test(NAME battlefield_view_${_map}_level${_level}
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:battlefield_view>
          --level ${_level} --kind ${_kind} --out ${_shots}/${_map}_level${_level}.png)
      add_test(NAME battlefield_view_${_map}_level${_level}_battle
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:battlefield_view>
          --level ${_level} --kind ${_kind} --battle --out ${_shots}/${_map}_level${_level}_battle.png)
      set_tests_properties(battlefield_view_${_map}_level${_level} battlefield_view_${_map}_level${_level}_battle
        PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
        # The window system libraries keep allocations until exit.
        ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
    endforeach()
  endif()
endif()
