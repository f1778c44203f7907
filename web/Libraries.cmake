# The browser build's libraries, in place of the desktop's find_package calls: the targets carry the same
# names, so the engine's folders link them unchanged. SDL2, SDL2_ttf, FreeType, Box2D and SQLite come from
# the cache scripts/build-web-deps fills from Debian's source packages; the header-only JSON library and
# stb's headers are Debian's own. libcurl, librsvg and threads have browser stand-ins (the Browser*.cpp
# sources), so their targets are empty here.
set(EMBERLOFT_WEB_PREFIX "$ENV{HOME}/.cache/emberloft-web/prefix" CACHE PATH "where build-web-deps installed")
if(NOT EXISTS ${EMBERLOFT_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${EMBERLOFT_WEB_PREFIX}: run scripts/build-web-deps (make web does)")
endif()
set(prefix ${EMBERLOFT_WEB_PREFIX})

# Debian's header-only libraries, seen through a folder of their own so the host's C library headers in
# /usr/include stay out of the browser build.
set(hostinc ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${hostinc})
file(CREATE_LINK /usr/include/nlohmann ${hostinc}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${hostinc})

add_library(stb_impl STATIC ${CMAKE_SOURCE_DIR}/web/StbImage.c)
target_include_directories(stb_impl SYSTEM PUBLIC /usr/include/stb)
add_library(stb_headers INTERFACE)
target_link_libraries(stb_headers INTERFACE stb_impl)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${prefix}/include ${prefix}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${prefix}/lib/libSDL2.a)
add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE ${prefix}/lib/libSDL2_ttf.a ${prefix}/lib/libfreetype.a
  SDL2::SDL2)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${prefix}/include)
target_link_libraries(SQLite::SQLite3 INTERFACE ${prefix}/lib/libsqlite3.a)
add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d SYSTEM INTERFACE ${prefix}/include)
target_link_libraries(box2d::box2d INTERFACE ${prefix}/lib/libbox2d.a)

add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(PkgConfig::RSVG INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# The C++ library of this emscripten names coroutines only under std::experimental (web/include/coroutine).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# Bad content or a malformed response is caught where it is parsed, as on the desktop.
add_compile_options(-fexceptions)
# The shim above is what this emscripten offers; its notice that a later one drops it says nothing new.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Sources the browser build leaves out: their Browser*.cpp neighbours stand in for them.
set(EMBERLOFT_DESKTOP_ONLY_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/net/WebWorker.cpp)
