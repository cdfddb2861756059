# The browser's app: the game's folders as on the desktop, the canvas driver, the browser's main loop.
floorfall_sources(APP_LIB_SOURCES app)
list(REMOVE_ITEM APP_LIB_SOURCES ${CMAKE_SOURCE_DIR}/app/mainWeb.cpp)
add_library(floorfall_app STATIC ${APP_LIB_SOURCES})
target_include_directories(floorfall_app PUBLIC ${CMAKE_SOURCE_DIR})
add_dependencies(floorfall_app floorfall_layers)
target_link_libraries(floorfall_app PRIVATE floorfall_content)
target_compile_definitions(floorfall_app PRIVATE FLOORFALL_DATA_DIR="/data" FLOORFALL_VERSION="${PROJECT_VERSION}")

floorfall_layer(floorfall_render platform/render floorfall_engine)
# The glyphs baked by the desktop build, packed with the data; the browser has no font to add others.
target_compile_definitions(floorfall_render PUBLIC FLOORFALL_GLYPH_FILE="/data/glyphs")
target_link_libraries(floorfall_app PRIVATE floorfall_render)

add_executable(floorfall app/mainWeb.cpp)
target_link_libraries(floorfall PRIVATE floorfall_app)
set_target_properties(floorfall PROPERTIES SUFFIX ".js")
# WebGL 2 only; the game's data packed into one file beside the code, read from memory.
target_link_options(floorfall PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency -sEXPORTED_FUNCTIONS=_main,_floorfall_dump,_floorfall_where,_floorfall_audio_fill,_floorfall_page_hidden,_floorfall_frames
  "SHELL:--preload-file ${FLOORFALL_WEB_DATA}@/data")
