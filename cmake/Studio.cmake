# Common helpers for the programs of this tree. Nothing here is linked into a
# program: these are build rules only.
#
#   studio_program(<target> <program>)      an executable that players run; output to the stage
#   studio_content_dir(<program> <var>)     where <program>'s read-only content is staged
#   studio_add_present_subdirectories()     every subdirectory that has a CMakeLists.txt
#   studio_stage_files(<program> <dest-subdir> <files...>)   copy hand-written content to the stage
#   studio_icon_theme(<program> <dir-var> <sizes-var>)   where <program>'s icon generator writes the desktop icons
#   studio_icon_files(<program> <files-var>)              the files it writes there
#   studio_install_desktop(<program> NAME <name> GENERIC_NAME <text> COMMENT <text> CATEGORIES <c...>
#                          KEYWORDS <k...> METAINFO <id>.metainfo.xml.in)
#   studio_test(<target> LABEL <program> SOURCES ... LIBS ... [XVFB] [OFFSCREEN])
#   studio_fuzzer(<name> LABEL <program> SOURCES ... LIBS ... [CORPUS <dir>])
#   studio_benchmark(<target> SOURCES ... LIBS ...)
#
# Layout of the stage (mirrors an installed prefix, so the same lookup works in both):
#   ${STUDIO_STAGE}/bin/<program>
#   ${STUDIO_STAGE}/share/<program>/...
# A program finds its content at <dir of executable>/../share/<program>.
#
# Packages: every install() belongs to a component named after the Debian
# package that carries the file (see cmake/Packaging.cmake): the program name
# for a game and its content, desktop entry, metainfo and icons, and
# lexigrab-lobby for the lobby server. The top-level CMakeLists.txt makes the
# program name the default component of each program's directories, and
# lexigrab/lobby makes lexigrab-lobby the default of its own, so that a plain
# install(FILES ...) there (a unit file, a manual page) lands in that package.

set(STUDIO_STAGE ${CMAKE_BINARY_DIR}/stage)
file(MAKE_DIRECTORY ${STUDIO_STAGE}/bin ${STUDIO_STAGE}/share)

set(STUDIO_WARNINGS -Wall -Wextra)
if(STUDIO_WERROR)
  list(APPEND STUDIO_WARNINGS -Werror)
endif()
# A program records only the shared libraries it uses, so that its package
# depends on nothing more (a library pulled in through another's link
# interface, such as Qt Network through Qt Multimedia, is dropped when unused).
add_link_options(LINKER:--as-needed)

if(STUDIO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(STUDIO_FUZZ)
  # Coverage instrumentation for every library a fuzz target links.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Warnings for our own targets only (not for third-party code).
function(studio_warnings target)
  target_compile_options(${target} PRIVATE ${STUDIO_WARNINGS})
endfunction()

# Adds every subdirectory of the current source directory that has a
# CMakeLists.txt, in name order (a program's tools/ directory).
function(studio_add_present_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

function(studio_content_dir program var)
  set(${var} ${STUDIO_STAGE}/share/${program} PARENT_SCOPE)
endfunction()

function(studio_program target program)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${STUDIO_STAGE}/bin)
  studio_warnings(${target})
  # The executable goes into its directory's package (a program's tools with the
  # program, lexigrab-lobby apart from lexigrab); the content goes with the
  # program that reads it.
  set(component ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME})
  if(NOT component)
    set(component ${program})
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  # Content is installed as a whole directory once per program.
  get_property(done GLOBAL PROPERTY studio_content_installed_${program})
  if(NOT done)
    set_property(GLOBAL PROPERTY studio_content_installed_${program} TRUE)
    file(MAKE_DIRECTORY ${STUDIO_STAGE}/share/${program})
    install(DIRECTORY ${STUDIO_STAGE}/share/${program} DESTINATION ${CMAKE_INSTALL_DATADIR} COMPONENT ${program})
  endif()
endfunction()

# Copies hand-written files into the stage at configure time and again whenever
# they change (through a custom target that the program depends on).
function(studio_stage_files program subdir)
  set(outs)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(name ${f} NAME)
    set(out ${STUDIO_STAGE}/share/${program}/${subdir}/${name})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${abs} ${out} DEPENDS ${abs} VERBATIM)
    list(APPEND outs ${out})
  endforeach()
  string(MAKE_C_IDENTIFIER "${program}_${subdir}" tname)
  add_custom_target(stage_${tname} ALL DEPENDS ${outs})
endfunction()

# The sizes of the program icons in the desktop's hicolor theme. A program's
# icon generator draws each of them at its own size and an SVG from the same
# drawing, into <dir>/<n>x<n>/apps/<program>.png and
# <dir>/scalable/apps/<program>.svg; <sizes> is the comma-separated list the
# generator takes on its command line.
set(STUDIO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
function(studio_icon_theme program dir_var sizes_var)
  list(JOIN STUDIO_ICON_SIZES "," sizes)
  set(${dir_var} ${CMAKE_BINARY_DIR}/icons/${program} PARENT_SCOPE)
  set(${sizes_var} ${sizes} PARENT_SCOPE)
endfunction()

# Every file of studio_icon_theme's directory, for a custom command's OUTPUT.
function(studio_icon_files program files_var)
  studio_icon_theme(${program} dir sizes)
  set(files)
  foreach(n ${STUDIO_ICON_SIZES})
    list(APPEND files ${dir}/${n}x${n}/apps/${program}.png)
  endforeach()
  list(APPEND files ${dir}/scalable/apps/${program}.svg)
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()

# The desktop entry <program>.desktop (its id matches the program's
# QGuiApplication::desktopFileName and the metainfo's launchable), the AppStream
# metainfo and the icons of studio_icon_theme, all in the program's package.
# CATEGORIES starts with the main category (Game); KEYWORDS are search terms
# for launchers. METAINFO is <id>.metainfo.xml.in beside the program's data;
# @STUDIO_...@ in it are replaced by the settings of the top-level
# CMakeLists.txt (developer, licence, addresses) and @DESKTOP_ID@,
# @SCREENSHOTS@ (the base address of docs/screenshots), @PROGRAM@.
function(studio_install_desktop program)
  cmake_parse_arguments(D "" "NAME;GENERIC_NAME;COMMENT;METAINFO" "CATEGORIES;KEYWORDS" ${ARGN})
  foreach(required NAME GENERIC_NAME COMMENT METAINFO CATEGORIES KEYWORDS)
    if(NOT D_${required})
      message(FATAL_ERROR "studio_install_desktop(${program}): ${required} is missing")
    endif()
  endforeach()
  # Lists (Game;LogicGame) become the desktop file's "Game;LogicGame;".
  list(JOIN D_CATEGORIES ";" categories)
  list(JOIN D_KEYWORDS ";" keywords)
  set(desktop ${CMAKE_CURRENT_BINARY_DIR}/${program}.desktop)
  file(WRITE ${desktop}
"[Desktop Entry]
Type=Application
Name=${D_NAME}
GenericName=${D_GENERIC_NAME}
Comment=${D_COMMENT}
Exec=${program}
TryExec=${program}
Icon=${program}
Terminal=false
StartupNotify=true
Categories=${categories};
Keywords=${keywords};
")
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${program})

  get_filename_component(metainfo_in ${D_METAINFO} ABSOLUTE)
  get_filename_component(metainfo_name ${metainfo_in} NAME)
  if(NOT metainfo_name MATCHES "^(.+)\\.metainfo\\.xml\\.in$")
    message(FATAL_ERROR "studio_install_desktop(${program}): ${metainfo_name} is not <id>.metainfo.xml.in")
  endif()
  set(metainfo_id ${CMAKE_MATCH_1})
  set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${metainfo_id}.metainfo.xml)
  set(DESKTOP_ID ${program}.desktop)
  set(PROGRAM ${program})
  set(SCREENSHOTS ${STUDIO_SCREENSHOT_BASE_URL})
  configure_file(${metainfo_in} ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${program})

  studio_icon_theme(${program} icon_dir sizes)
  foreach(n ${STUDIO_ICON_SIZES})
    install(FILES ${icon_dir}/${n}x${n}/apps/${program}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps COMPONENT ${program})
  endforeach()
  install(FILES ${icon_dir}/scalable/apps/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT ${program})
  set_property(GLOBAL APPEND PROPERTY studio_desktop_programs ${program})
  set_property(GLOBAL PROPERTY studio_metainfo_${program} ${metainfo_id})
endfunction()

# A GoogleTest suite. Every test case becomes a ctest test with the program's
# label. OFFSCREEN runs it on Qt's offscreen platform; NO_LEAK_CHECK turns off only
# the exit-time leak scan (GL suites); XVFB documents that it needs
# a real X display (scripts/test runs all of ctest under xvfb-run). The test code
# sees STUDIO_SOURCE_DIR and STUDIO_STAGE_DIR as string macros.
function(studio_test target)
  if(NOT STUDIO_TESTS)
    return()
  endif()
  # QT_APP <Core|Gui|Widgets>: the test runs inside a Qt application object made by
  # the shared main (cmake/test_main.cpp); PRIVATE_HOME gives the run a temporary
  # home; SETUP: the suite defines StudioTestSetUp(), called before the application
  # object is made. Without QT_APP the test links GoogleTest's own main.
  cmake_parse_arguments(T "XVFB;OFFSCREEN;NO_LEAK_CHECK;PRIVATE_HOME;SETUP" "LABEL;TIMEOUT;QT_APP" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  studio_warnings(${target})
  if(T_QT_APP)
    set(app_kinds Core Gui Widgets)
    list(FIND app_kinds ${T_QT_APP} app_index)
    if(app_index LESS 0)
      message(FATAL_ERROR "${target}: QT_APP is one of Core, Gui, Widgets")
    endif()
    math(EXPR app_number "${app_index} + 1")
    find_package(Qt6 REQUIRED COMPONENTS ${T_QT_APP})
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_main.cpp)
    target_link_libraries(${target} PRIVATE ${T_LIBS} Qt6::${T_QT_APP} GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE STUDIO_TEST_APP=${app_number})
    if(T_OFFSCREEN)
      target_compile_definitions(${target} PRIVATE STUDIO_TEST_OFFSCREEN)
    endif()
    if(T_PRIVATE_HOME)
      target_compile_definitions(${target} PRIVATE STUDIO_TEST_HOME)
    endif()
    if(T_SETUP)
      target_compile_definitions(${target} PRIVATE STUDIO_TEST_SETUP)
    endif()
  else()
    if(T_PRIVATE_HOME OR T_SETUP)
      message(FATAL_ERROR "${target}: PRIVATE_HOME and SETUP need QT_APP")
    endif()
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  # Tests find the source tree and the staged content through these definitions
  # (gtest_discover_tests cannot carry list-valued properties such as several
  # environment entries, so the environment holds at most one).
  target_compile_definitions(${target} PRIVATE
    STUDIO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" STUDIO_STAGE_DIR="${STUDIO_STAGE}")
  set(props LABELS ${T_LABEL})
  if(T_OFFSCREEN AND T_NO_LEAK_CHECK)
    message(FATAL_ERROR "${target}: OFFSCREEN and NO_LEAK_CHECK cannot be combined (one environment entry)")
  endif()
  if(T_OFFSCREEN)
    list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_NO_LEAK_CHECK)
    # For suites whose GL driver runs many threads of its own: LeakSanitizer's
    # exit-time scan of those threads can crash under load. Address and
    # undefined-behaviour checks stay on.
    list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:detect_odr_violation=0")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${target}
    TEST_PREFIX "${target}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props} TIMEOUT ${T_TIMEOUT})
endfunction()

# A fuzz target: a source defining LLVMFuzzerTestOneInput. With STUDIO_FUZZ it is a
# libFuzzer program run for a bounded time by ctest (label "fuzz"); otherwise it is
# linked with a small driver that replays the corpus and a fixed set of random
# inputs, so the same entry point is exercised under the sanitizers of the test build.
function(studio_fuzzer name)
  cmake_parse_arguments(F "" "LABEL;CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 10)
  endif()
  set(corpus_args)
  if(F_CORPUS)
    get_filename_component(F_CORPUS ${F_CORPUS} ABSOLUTE)
  endif()
  if(STUDIO_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${workdir})
    set(args ${workdir})
    if(F_CORPUS)
      list(APPEND args ${F_CORPUS})
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=2048
             -timeout=10 -print_final_stats=0 ${args})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz;${F_LABEL}" TIMEOUT 600)
    add_dependencies(fuzzers ${name})
  elseif(STUDIO_TESTS)
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set(args)
    if(F_CORPUS)
      list(APPEND args ${F_CORPUS})
    endif()
    add_test(NAME replay.${name} COMMAND ${name} ${args})
    set_tests_properties(replay.${name} PROPERTIES LABELS "${F_LABEL};fuzz-replay" TIMEOUT 300)
  endif()
endfunction()

if(STUDIO_FUZZ)
  add_custom_target(fuzzers)
endif()

function(studio_benchmark target)
  if(NOT STUDIO_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark QUIET)
  add_executable(${target} ${B_SOURCES})
  studio_warnings(${target})
  target_link_libraries(${target} PRIVATE ${B_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
