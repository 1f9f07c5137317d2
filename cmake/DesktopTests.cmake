# Tests of the desktop integration and the packages, over what cmake --install
# puts in place (labels "desktop" and the program's name; "packages").
if(NOT STUDIO_TESTS)
  return()
endif()

find_package(Qt6 REQUIRED COMPONENTS Gui Svg)
add_executable(studio-icon-check ${CMAKE_CURRENT_LIST_DIR}/icon_check.cpp)
target_link_libraries(studio-icon-check PRIVATE Qt6::Gui Qt6::Svg)
studio_warnings(studio-icon-check)

get_property(desktop_programs GLOBAL PROPERTY studio_desktop_programs)
foreach(program ${desktop_programs})
  get_property(metainfo_id GLOBAL PROPERTY studio_metainfo_${program})
  add_test(NAME desktop.${program}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-desktop.sh ${CMAKE_BINARY_DIR} ${program} ${metainfo_id}
            ${CMAKE_SOURCE_DIR} ${STUDIO_SCREENSHOT_BASE_URL} $<TARGET_FILE:studio-icon-check> ${STUDIO_ICON_SIZES})
  set_tests_properties(desktop.${program} PROPERTIES LABELS "desktop;${program}" TIMEOUT 120)
endforeach()
