# The page: the game linked for the browser (emberloft.js + emberloft.wasm), its content and pictures in
# one file the page loads (emberloft.data), and index.html. The pictures are the art cache a native run
# fills (EMBERLOFT_ART_FILLER, a desktop emberloft), so the page draws no SVG of its own.
set(EMBERLOFT_ART_FILLER "" CACHE FILEPATH "a desktop emberloft that draws the page's pictures")
if(NOT EMBERLOFT_ART_FILLER)
  message(FATAL_ERROR "set EMBERLOFT_ART_FILLER to a desktop emberloft (make web does)")
endif()

add_executable(emberloft app/BrowserMain.cpp)
target_compile_options(emberloft PRIVATE ${EMBERLOFT_WARNINGS})
target_link_libraries(emberloft PRIVATE tools game engine engine_modules)
set_target_properties(emberloft PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page SUFFIX ".js"
  # emscripten runs its JavaScript tools with node, which must find the Debian packages they use.
  CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs")

# The pictures: every scene of the build list shown for a while, then the menu played into a level by the
# bot, in a native run whose art cache is kept.
file(GLOB_RECURSE EMBERLOFT_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(art ${CMAKE_BINARY_DIR}/art-cache.stamp)
add_custom_command(OUTPUT ${art}
  COMMAND ${CMAKE_SOURCE_DIR}/web/fill-art-cache ${EMBERLOFT_ART_FILLER} ${CMAKE_SOURCE_DIR}/content
          ${CMAKE_BINARY_DIR}/art
  COMMAND ${CMAKE_COMMAND} -E touch ${art}
  DEPENDS ${EMBERLOFT_CONTENT_FILES} ${EMBERLOFT_ART_FILLER} ${CMAKE_SOURCE_DIR}/web/fill-art-cache
  COMMENT "Drawing the page's pictures with the desktop build")

# The UI's one font family, where the engine looks for it.
set(fonts /usr/share/fonts/truetype/dejavu)
set(data ${CMAKE_BINARY_DIR}/page/emberloft.data)
add_custom_command(OUTPUT ${data} ${CMAKE_BINARY_DIR}/page/emberloft.data.js
  COMMAND python3 /usr/share/emscripten/tools/file_packager.py ${data} --preload
          ${CMAKE_SOURCE_DIR}/content@/content ${CMAKE_BINARY_DIR}/art@/art-cache
          ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf
          --js-output=${CMAKE_BINARY_DIR}/page/emberloft.data.js >/dev/null
  COMMAND gzip -9 -k -f ${data} ${CMAKE_BINARY_DIR}/page/emberloft.data.js
  DEPENDS ${art} ${EMBERLOFT_CONTENT_FILES}
  COMMENT "Packing the page's content")
add_custom_target(page_data ALL DEPENDS ${data})

configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/page/index.html COPYONLY)
# Each file also compressed, for a server that sends it so (make play-web's does).
add_custom_command(TARGET emberloft POST_BUILD
  COMMAND gzip -9 -k -f ${CMAKE_BINARY_DIR}/page/emberloft.wasm ${CMAKE_BINARY_DIR}/page/emberloft.js
          ${CMAKE_BINARY_DIR}/page/index.html)
# The code and the data build apart: the code needs no desktop build, so `make test` links it beside the
# desktop build and packs the data (the pictures) once that is done.

target_link_options(emberloft PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,ENV -sEXPORTED_FUNCTIONS=_main,_emberloft_saved_int,_emberloft_screen_rect
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=emberloft_page_deps "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  -sDISABLE_EXCEPTION_CATCHING=0 -sMIN_WEBGL_VERSION=1 -sFORCE_FILESYSTEM=1
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET emberloft APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
  ${CMAKE_SOURCE_DIR}/web/library.js)
