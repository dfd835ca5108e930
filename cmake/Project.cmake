# Helpers shared by every folder: warnings as errors for our code, one library per folder glob.

function(tp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
    # GCC 12's optimiser reports these falsely inside the standard library at -O2; they stay warnings.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=stringop-overflow -Wno-error=maybe-uninitialized -Wno-error=array-bounds>
    # GCC 12 reports -Wrestrict and -Wstringop-overread inside std::string itself for any
    # "text" + std::string&& and std::set<std::string> insert (GCC bug 105651); a per-file list of
    # where it strikes kept growing with every window, so both are off for our code.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict -Wno-stringop-overread>
    # In a batch, GCC takes the included sources for headers and reports a coroutine frame that
    # holds a type of an anonymous namespace; compiled alone, the same code draws no warning.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:${TP_UNITY}>>:-Wno-subobject-linkage>
    # With the sanitizers in an optimised build, GCC 12 reports std::function copies inside
    # std::regex as maybe uninitialized; they are not.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:${TP_SANITIZE}>>:-Wno-maybe-uninitialized>)
endfunction()

# tp_glob_sources(OUT dir...): every .cpp below the given folders of the source tree.
function(tp_glob_sources out)
  set(srcs)
  foreach(d ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# tp_library(NAME DIRS dir... DEPS target...): a static library of every .cpp below the given folders.
function(tp_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  tp_glob_sources(srcs ${ARG_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    tp_warnings(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tp_test(NAME DIRS dir... DEPS target...): one GoogleTest program of every .cpp below the given test folders.
function(tp_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  tp_glob_sources(srcs ${ARG_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  tp_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TP_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TP_DATA_DIR="${TP_DATA_DIR}"
    TP_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TP_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
