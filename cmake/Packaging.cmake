# Debian packages: one per game and one for the lobby server, each built from
# the install() rules of the component of the same name (cmake/Studio.cmake).
#
#   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSTUDIO_TESTS=OFF
#   cmake --build build/release -j
#   cpack --config build/release/CPackConfig.cmake -B build/release/packages
#
# Dependencies on shared libraries come from the binaries (dpkg-shlibdeps);
# the only ones added by hand are for what a program loads at run time and
# so cannot show in its binary: Qt's platform plugins for the games.

# The packages of the programs present in this tree, and what each is.
set(STUDIO_PACKAGES)
set(studio_package_quadrel_summary "timed colour-block game")
string(CONCAT studio_package_quadrel_description
  "Click a group of touching blocks of one colour to select it and again to\n"
  "clear it; the bigger the group, the more points. Up to three rounds of\n"
  "sixty seconds, with a high-score table.")
set(studio_package_lexigrab_summary "real-time word game against the computer or over the network")
string(CONCAT studio_package_lexigrab_description
  "Make words of four or more letters from the letters turned onto the\n"
  "table, extend your own words and steal your opponent's. Play alone\n"
  "against a computer opponent or in two teams over the network, meeting on\n"
  "a lobby server.")
set(studio_package_lexigrab-lobby_summary "lobby server for network games of lexigrab")
string(CONCAT studio_package_lexigrab-lobby_description
  "A headless server where lexigrab players meet: games are listed, joined\n"
  "and chatted in. Listens on TCP port 4302 by default.")
set(studio_package_cubrix_summary "3D puzzle of merging boxes and chain reactions")
string(CONCAT studio_package_cubrix_description
  "Drop coloured boxes on a ten by ten board; four in a square merge into a\n"
  "large box, mixed colours fire at their target colour and set off chain\n"
  "reactions. Puzzle levels, an endless chain mode and a guided help mode.")
set(studio_package_glimmerock_summary "full-screen falling-stones game")
string(CONCAT studio_package_glimmerock_description
  "Rows of three coloured gems fall into a vase-shaped well; three or more\n"
  "of one colour in a line across, down or diagonally vanish, with chain\n"
  "reactions. Ten levels and a high-score table.")
set(studio_package_mendora_summary "shape puzzle: put the cut-up heart back together")
string(CONCAT studio_package_mendora_description
  "Generate cuts a heart into up to twenty pieces and scatters them; drag\n"
  "them back into place with the mouse.")

foreach(program quadrel lexigrab cubrix glimmerock mendora)
  if(TARGET ${program})
    list(APPEND STUDIO_PACKAGES ${program})
  endif()
  if(program STREQUAL "lexigrab" AND TARGET lexigrab-lobby)
    list(APPEND STUDIO_PACKAGES lexigrab-lobby)
  endif()
endforeach()

# Every install() rule must belong to one of the packages: a rule without a
# component would land in none of them.
get_cmake_property(studio_components COMPONENTS)
foreach(component ${studio_components})
  if(NOT component IN_LIST STUDIO_PACKAGES)
    message(FATAL_ERROR "install() rules of component '${component}' belong to no package: give them "
                        "COMPONENT <package>, one of: ${STUDIO_PACKAGES}")
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME studio-games)
set(CPACK_PACKAGE_VENDOR "${STUDIO_DEVELOPER_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${STUDIO_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${STUDIO_PACKAGES})
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${STUDIO_HOMEPAGE_URL}")
foreach(package ${STUDIO_PACKAGES})
  string(TOUPPER ${package} P)
  set(CPACK_DEBIAN_${P}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${P}_PACKAGE_SHLIBDEPS ON)
  set(CPACK_COMPONENT_${P}_DESCRIPTION
      "${studio_package_${package}_summary}\n${studio_package_${package}_description}")
  if(NOT package STREQUAL "lexigrab-lobby")
    # The X11 and Wayland platform plugins: without one a window cannot open.
    set(CPACK_DEBIAN_${P}_PACKAGE_DEPENDS qt6-qpa-plugins)
  endif()
endforeach()
set(CPACK_DEBIAN_LEXIGRAB_PACKAGE_SUGGESTS lexigrab-lobby)
include(CPack)
