# The six bitmap fonts and the anti-aliased font package, made by the
# engine's font tools into ${font_dir} (staged as Fonts/).
if(TARGET glimmerock-fontmaker AND TARGET glimmerock-aafont)
  set(font_commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${font_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:glimmerock-fontmaker> --standard ${font_dir}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:glimmerock-aafont> ${font_dir}/RFonts.dat)
  list(APPEND tool_deps glimmerock-fontmaker glimmerock-aafont)
endif()
