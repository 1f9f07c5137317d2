# cmake -DOBJDUMP=<objdump> -DLIBRARIES=<lib1.a;lib2.a;...> -P CheckGlobals.cmake
#
# The engine keeps its state in the Engine object and the Content object it
# owns, not in variables of its modules. This lists every object in the
# writable data of the engine's libraries (.data and .bss; read-only data,
# vtables and what the compiler and sanitizers add are left out) and fails
# on any that is not named below with its reason.
set(allowed
  # The table through which the free functions find the Engine and the
  # Content alive: one pointer each, set and cleared by their owners.
  "(anonymous namespace)::g_parts"
  # Constants made at run time and never changed: the empty directory name
  # read while no Content is alive; a fact of the processor.
  "(anonymous namespace)::NoDirectory()::empty"
  "(anonymous namespace)::HasAvx2()::has"
  # The program's one application, window and Engine, made once in main().
  "RunGlimmerock(int, char**, std::function<glimmerock::engine::tmode* ()> const&)::app"
  "RunGlimmerock(int, char**, std::function<glimmerock::engine::tmode* ()> const&)::engine"
  "RunGlimmerock(int, char**, std::function<glimmerock::engine::tmode* ()> const&)::window"
  # The start screen's loading thread as a fork sees it (forks wait until it
  # is done), and the one registration of that wait.
  "(anonymous namespace)::Loader()::state"
  "(anonymous namespace)::StartLoader(std::function<void ()>)::registered"
)

set(problems "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${OBJDUMP} -t -C ${library} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${library}")
  endif()
  string(REPLACE ";" "<semicolon>" table "${table}")
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES " O \\.(data|bss)" OR line MATCHES "\\.data\\.rel\\.ro|DW\\.ref|__asan|__odr_asan|__sancov|_GLOBAL__sub_I|guard variable| \\.L")
      continue()
    endif()
    string(REGEX REPLACE "^.*\t[0-9a-f]+ +" "" name "${line}")
    string(REGEX REPLACE "^glimmerock::engine::" "" name "${name}")
    list(FIND allowed "${name}" known)
    if(known EQUAL -1)
      get_filename_component(lib ${library} NAME)
      string(APPEND problems "  ${lib}: ${name}\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "mutable globals outside the Engine (move them into its state, or name them here with a reason):\n${problems}")
endif()
