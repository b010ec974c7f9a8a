# A battle in progress in a window under Xvfb: the real scene, monsters at
# several depths, the gun firing with the button held; the picture lands in
# the build tree for a look.
if(TARGET engine_desktop)
  add_executable(battle_view ${CMAKE_CURRENT_LIST_DIR}/battle_view.cpp)
  target_link_libraries(battle_view PRIVATE game engine_desktop)
  target_include_directories(battle_view PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    set(_shots ${CMAKE_CURRENT_BINARY_DIR}/battle_shots)
    file(MAKE_DIRECTORY ${_shots})
    add_test(NAME battle_view_in_progress
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:battle_view>
        --level 12 --gun 1 --seconds 30 --far --out ${_shots}/battle_level12.png)
    set_tests_properties(battle_view_in_progress
      PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
        # The window system libraries keep allocations until exit.
        ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
