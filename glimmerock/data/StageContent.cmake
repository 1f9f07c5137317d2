# Stages the game's content: hand-written files, generated pictures and the
# packages built from them. Run by the build with -P.
#   DATA  hand-written content      ART   the picture generator's output
#   OUT   share/glimmerock          PACK  the package tool (optional)
#   FONTS directory of generated fonts (optional)
cmake_minimum_required(VERSION 3.25)
set(ENV{ASAN_OPTIONS} "detect_leaks=0")

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${DATA}/ DESTINATION ${OUT})
foreach(dir Modes Mouse)
  file(COPY ${ART}/${dir} DESTINATION ${OUT})
endforeach()
file(COPY ${ART}/glimmerock.png DESTINATION ${OUT})
if(FONTS AND EXISTS ${FONTS})
  file(COPY ${FONTS}/ DESTINATION ${OUT}/Fonts)
endif()

# Package sources: pack/<name> becomes game.dat (name "game") or
# Modes/<name>/graphics.dat. Entries go in name order, which lists but<n>
# before defbut<n> and prbut<n> (lookups match names by containment).
file(GLOB packs RELATIVE ${ART}/pack ${ART}/pack/*)
foreach(p ${packs})
  file(GLOB files ${ART}/pack/${p}/*)
  list(SORT files)
  if(p STREQUAL "game")
    set(target ${OUT}/game.dat)
    set(plain_dir ${OUT})
  else()
    set(target ${OUT}/Modes/${p}/graphics.dat)
    set(plain_dir ${OUT}/Modes/${p})
  endif()
  if(PACK)
    execute_process(COMMAND ${PACK} create ${target} --scramble ${files} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "packing ${target} failed")
    endif()
  else()
    file(COPY ${files} DESTINATION ${plain_dir})
  endif()
endforeach()
