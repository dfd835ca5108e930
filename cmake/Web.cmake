# The browser build (Emscripten): the libraries come from TP_WEB_PREFIX, where scripts/web builds
# them from source, under the same target names the desktop build gets from pkg-config and CMake.

set(TP_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built with Emscripten")
if(NOT TP_WEB_PREFIX OR NOT EXISTS "${TP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TP_WEB_PREFIX must name the libraries scripts/web builds (scripts/web build does it all)")
endif()
# Emscripten keeps SDL 1.3 headers on the system path; ours must be found first, so imported
# include folders are passed as plain -I.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

function(tp_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${TP_WEB_PREFIX}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TP_WEB_PREFIX}/include/SDL2;${TP_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

tp_web_library(PkgConfig::SDL2 SDL2)
tp_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
tp_web_library(PkgConfig::SDL2_IMAGE SDL2_image png16 z)
tp_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
tp_web_library(PkgConfig::NETTLE nettle)
tp_web_library(PkgConfig::SQLITE3 sqlite3)
tp_web_library(pugixml::pugixml pugixml)
# Header-only: scripts/web copies the system's headers beside the libraries (the system's
# include folder itself would shadow Emscripten's C library).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TP_WEB_PREFIX}/include")
# No threads in the page: the game runs on the browser's main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions are how a failed load reports; Emscripten leaves them uncaught unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A sequence that awaits another hands over with a tail call (symmetric transfer), which the
# compiler makes only with WebAssembly's tail calls: Chrome 112, Firefox 121, Safari 18.2 on.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# What Debian's Emscripten standard library lacks (<coroutine>, from_chars of floats), from web/compat.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/WebCompat.h")
