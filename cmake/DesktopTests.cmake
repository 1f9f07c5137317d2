# Tests of the desktop integration over what cmake --install puts in place
# (labels "desktop" and the program's name), and of the Debian packages of
# cmake/Packaging.cmake (labels "desktop" and "packages").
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

# Every package's files are checked as its component installs them; the
# packages are made from this build tree's binaries for quadrel, the quickest
# game to start and the one installed into a scratch root and started, and
# for the lobby server (CPack takes several seconds a package; by hand,
# "cmake/check-packages.sh build/test 1.0 quadrel all <packages>" makes and
# checks all six). The cost makes ctest start the test early even without
# timings of an earlier run.
if(STUDIO_PACKAGES)
  set(started quadrel)
  if(NOT started IN_LIST STUDIO_PACKAGES)
    list(GET STUDIO_PACKAGES 0 started)
  endif()
  set(built ${started})
  if(lexigrab-lobby IN_LIST STUDIO_PACKAGES)
    list(APPEND built lexigrab-lobby)
  endif()
  list(JOIN built "," built)
  add_test(NAME packages
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-packages.sh ${CMAKE_BINARY_DIR} ${CPACK_PACKAGE_VERSION} ${started}
            ${built} ${STUDIO_PACKAGES})
  set_tests_properties(packages PROPERTIES LABELS "desktop;packages" TIMEOUT 600 COST 1000)
endif()
