# Settings of the browser build, made by emcmake (scripts/build-web.sh). Debian's emscripten works offline
# with no ports, so the few outside headers come from the host through a folder of links: adding the
# host's /usr/include itself would mix its C library into the browser's.
set(FLOORFALL_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${FLOORFALL_HOST_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${FLOORFALL_HOST_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${FLOORFALL_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include ${FLOORFALL_HOST_INCLUDE})

add_library(floorfall_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS floorfall_json)

# Exceptions as wasm instructions; coroutines from the toolchain's libc++, which still keeps them in
# std::experimental (web/include/coroutine names them in std).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
