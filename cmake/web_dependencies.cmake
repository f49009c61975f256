# The browser build's libraries: static builds of Debian's sources made by scripts/web/build-deps
# into SLOTS_WEB_DEPS, plus the header-only libraries copied there from the -dev packages. The
# targets carry the names the desktop build uses, so the layers link the same way in both builds.
if(NOT SLOTS_WEB_DEPS)
  set(SLOTS_WEB_DEPS "$ENV{SLOTS_WEB_DEPS}")
endif()
if(NOT SLOTS_WEB_DEPS OR NOT EXISTS "${SLOTS_WEB_DEPS}/.complete")
  message(FATAL_ERROR "The browser build needs its libraries: run scripts/web/build-deps and pass the folder "
                      "it prints as SLOTS_WEB_DEPS (scripts/play-web and scripts/test --web do both)")
endif()
# New library versions come in a new folder beside the old one: what an earlier configure found in
# another folder of the cache goes.
get_filename_component(_cache_dir "${SLOTS_WEB_DEPS}" DIRECTORY)
get_cmake_property(_cached CACHE_VARIABLES)
foreach(name IN LISTS _cached)
  get_property(value CACHE ${name} PROPERTY VALUE)
  string(FIND "${value}" "${_cache_dir}/deps-" other)
  string(FIND "${value}" "${SLOTS_WEB_DEPS}" ours)
  if(other GREATER_EQUAL 0 AND ours LESS 0)
    unset(${name} CACHE)
  endif()
endforeach()
list(PREPEND CMAKE_FIND_ROOT_PATH "${SLOTS_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${SLOTS_WEB_DEPS}")
# emscripten's own SDL2 package would pull its download-only port in: ours are named outright.
foreach(pkg SDL2 SDL2_ttf SDL2_mixer SDL2_image box2d GTest)
  set(${pkg}_DIR "${SLOTS_WEB_DEPS}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()

# Exceptions are off by default in emscripten; the game and its libraries use them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
set(OPENSSL_ROOT_DIR "${SLOTS_WEB_DEPS}")
set(OPENSSL_USE_STATIC_LIBS TRUE)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)

# Static-only installs name their targets *-static; the layers ask for the usual names.
foreach(pair SDL2:SDL2-static SDL2_ttf:SDL2_ttf-static SDL2_mixer:SDL2_mixer-static
             SDL2_image:SDL2_image-static)
  string(REPLACE ":" ";" names "${pair}")
  list(GET names 0 lib)
  list(GET names 1 static)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${static})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${static})
  endif()
endforeach()
if(NOT TARGET SDL2::SDL2main)
  add_library(SDL2::SDL2main INTERFACE IMPORTED)
endif()

# The software canvas composites with pixman.
add_library(PkgConfig::pixman STATIC IMPORTED)
set_target_properties(PkgConfig::pixman PROPERTIES IMPORTED_LOCATION "${SLOTS_WEB_DEPS}/lib/libpixman-1.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${SLOTS_WEB_DEPS}/include/pixman-1")

function(slots_header_only target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SLOTS_WEB_DEPS}/include"
                                             ${ARGN})
endfunction()
slots_header_only(nlohmann_json::nlohmann_json)
slots_header_only(CLI11::CLI11)
slots_header_only(fmt::fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
slots_header_only(spdlog::spdlog INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1"
                  INTERFACE_LINK_LIBRARIES fmt::fmt)
set(STB_INCLUDE_DIR "${SLOTS_WEB_DEPS}/include")

# No libcurl in a browser: the HTTP client goes through the page's fetch.
set(SLOTS_HTTP_BACKEND "")
# No software canvas either (pixman): a page draws through WebGL.
set(SLOTS_CANVAS_BACKEND "")
# Threads::Threads stands for nothing without -pthread: the game's work that wants a thread runs on
# the frame loop instead (platform/core/background.hpp).
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()

if(SLOTS_BUILD_TESTS)
  find_package(GTest REQUIRED CONFIG)
endif()
set(SLOTS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
