# Common helpers for the programs of this tree. Nothing here is linked into a
# program: these are build rules only.
#
#   studio_program(<target> <program>)      an executable that players run; output to the stage
#   studio_content_dir(<program> <var>)     where <program>'s read-only content is staged
#   studio_add_present_subdirectories()     every subdirectory that has a CMakeLists.txt
#   studio_stage_files(<program> <dest-subdir> <files...>)   copy hand-written content to the stage
#   studio_install_desktop(<program> NAME <name> COMMENT <text> ICON <png> [CATEGORIES <c>])
#   studio_test(<target> LABEL <program> SOURCES ... LIBS ... [XVFB] [OFFSCREEN])
#   studio_fuzzer(<name> LABEL <program> SOURCES ... LIBS ... [CORPUS <dir>])
#   studio_benchmark(<target> SOURCES ... LIBS ...)
#
# Layout of the stage (mirrors an installed prefix, so the same lookup works in both):
#   ${STUDIO_STAGE}/bin/<program>
#   ${STUDIO_STAGE}/share/<program>/...
# A program finds its content at <dir of executable>/../share/<program>.

set(STUDIO_STAGE ${CMAKE_BINARY_DIR}/stage)
file(MAKE_DIRECTORY ${STUDIO_STAGE}/bin ${STUDIO_STAGE}/share)

set(STUDIO_WARNINGS -Wall -Wextra)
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
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Content is installed as a whole directory once per program.
  get_property(done GLOBAL PROPERTY studio_content_installed_${program})
  if(NOT done)
    set_property(GLOBAL PROPERTY studio_content_installed_${program} TRUE)
    file(MAKE_DIRECTORY ${STUDIO_STAGE}/share/${program})
    install(DIRECTORY ${STUDIO_STAGE}/share/${program} DESTINATION ${CMAKE_INSTALL_DATADIR})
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

function(studio_install_desktop program)
  cmake_parse_arguments(D "" "NAME;COMMENT;ICON" "CATEGORIES" ${ARGN})
  if(NOT D_CATEGORIES)
    set(D_CATEGORIES Game)
  endif()
  # A list (Game;Puzzle) becomes the desktop file's "Game;Puzzle;".
  list(JOIN D_CATEGORIES ";" D_CATEGORIES)
  string(APPEND D_CATEGORIES ";")
  set(desktop ${CMAKE_CURRENT_BINARY_DIR}/${program}.desktop)
  file(WRITE ${desktop}
"[Desktop Entry]
Type=Application
Name=${D_NAME}
Comment=${D_COMMENT}
Exec=${program}
Icon=${program}
Terminal=false
Categories=${D_CATEGORIES}
")
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(D_ICON)
    install(FILES ${D_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${program}.png)
  endif()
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
  cmake_parse_arguments(T "XVFB;OFFSCREEN;NO_GTEST_MAIN;NO_LEAK_CHECK" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  studio_warnings(${target})
  if(T_NO_GTEST_MAIN)
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  else()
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
