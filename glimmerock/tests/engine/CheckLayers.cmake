# cmake -DENGINE_DIR=<glimmerock/engine> -P CheckLayers.cmake
#
# The engine's modules in the order they may use each other: a module
# includes only headers of modules listed before it (or its own). The list
# runs through the layers of EngineLayer.h from the bottom, so the include
# graph can have no cycle and no layer reaches upwards. A new module must be
# placed in this list. engine/platform may use everything; nothing else in
# the engine may use engine/platform.
set(modules
  # runtime
  EngineLayer EngineParts RecordWriter Runtime
  # pixels
  PixelFormat Surface Colors Drawing
  # resources
  Package PackageWriter DirectText LayerScript Pictures Content
  # display
  PictureScaler Display
  # modes
  VirtualKeys Transitions Modes
  # pump
  Pump
  # engine
  Engine)

file(GLOB files RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*.h ${ENGINE_DIR}/*.cpp)
set(problems "")
foreach(file IN LISTS files)
  get_filename_component(module ${file} NAME_WE)
  list(FIND modules ${module} own)
  if(own EQUAL -1)
    string(APPEND problems "  ${file}: module ${module} is not placed in the layer order\n")
    continue()
  endif()
  file(STRINGS ${ENGINE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"engine/([^\"]*)\".*" "\\1" header "${line}")
    if(header MATCHES "/")
      string(APPEND problems "  ${file}: includes engine/${header} from outside the engine's own modules\n")
      continue()
    endif()
    get_filename_component(used ${header} NAME_WE)
    list(FIND modules ${used} other)
    if(other EQUAL -1)
      string(APPEND problems "  ${file}: includes ${header}, which is not placed in the layer order\n")
    elseif(other GREATER own)
      string(APPEND problems "  ${file}: includes ${header}, a module above ${module}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes against the engine's layer order:\n${problems}")
endif()
list(LENGTH files count)
message(STATUS "${count} engine files follow the layer order")
