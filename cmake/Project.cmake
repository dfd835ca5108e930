# Helpers shared by every folder: warnings as errors for our code, one library per folder glob.

# Files in which GCC 12's optimiser reports -Wrestrict or -Wstringop-overread inside the standard
# library, falsely (GCC bug 105651: "text" + std::string&& at -O2; a std::set<std::string> insert).
# Those two warnings are off for these files only; anywhere else they still show, as warnings.
set(TP_GCC12_FALSE_POSITIVES
  engine/app/Driver.cpp engine/crypto/DesCbc.cpp game/data/LevelFile.cpp game/data/LevelManage.cpp
  game/features/signin/Qiandao_KaPaiUI.cpp game/features/wheel/ZhuanPan.cpp game/platform/SDKVarnel.cpp
  tests/content/ArtAtlasTest.cpp tests/e2e/DataToolE2ETest.cpp tests/e2e/TableE2ETest.cpp
  tests/e2e/TableSkillsE2ETest.cpp tests/e2e/TableWinE2ETest.cpp tests/engine/store/SqliteStoreTest.cpp
  tests/game/platform/BridgeWindowsTest.cpp tests/game/platform/HostCommandsTest.cpp
  tests/game/platform/PictureTest.cpp tests/game/platform/SDKVarnelTest.cpp
  tests/game/platform/SimNativeHostTest.cpp tests/game/table/HudLayoutTest.cpp tests/game/table/HudTest.cpp
  tests/game/ui/RewardScreenshotTest.cpp tests/game/ui/RewardWindowsTest.cpp tests/game/ui/WindowManagerTest.cpp
  tests/e2e/DailyE2ETest.cpp tests/game/features/DailyScreenshotTest.cpp tests/game/features/FeatureAnalyticsTest.cpp
  tests/game/features/FreeCoinsTest.cpp tests/game/features/SignInTest.cpp tests/game/features/WheelTest.cpp
  game/ui/PlayUI.cpp tests/e2e/MapE2ETest.cpp tests/e2e/SeedE2ETest.cpp tests/e2e/WindowE2ETest.cpp
  tests/game/map/MapCameraTest.cpp tests/game/map/MapTest.cpp tests/game/map/PlayUITest.cpp
  tests/game/map/SkeletonTouchTest.cpp tests/game/table/TableEndTest.cpp)

function(tp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
    # GCC 12's optimiser reports these falsely inside the standard library at -O2; they stay warnings.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=maybe-uninitialized
                             -Wno-error=array-bounds -Wno-error=stringop-overread>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    get_target_property(srcs ${target} SOURCES)
    foreach(src ${srcs})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      if(rel IN_LIST TP_GCC12_FALSE_POSITIVES)
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict -Wno-stringop-overread)
      endif()
    endforeach()
  endif()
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
