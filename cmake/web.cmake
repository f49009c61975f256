# The browser build (the `web` preset, emscripten). Only what differs from the desktop build lives
# here: the compatibility header for the older C++ library, the link options of the page's program,
# and the site folder that redeem-devserver serves (page, program, asset packs, each compressed).

# What the browser build's C++ library lacks, for every C++ file of the game.
add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_SOURCE_DIR}/src/platform/compat/libcxx_compat.hpp>")

# EM_ASM blocks name their arguments $0, $1...
list(APPEND SLOTS_WARNINGS -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# slots_web_app(TARGET): links TARGET as the page's program and assembles web/site beside it.
function(slots_web_app target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # SDL's audio and canvas glue needs two library functions emscripten leaves out otherwise; the
  # names start with $, which CMake would mangle on a command line, so they go in a response file.
  set(funcs "${CMAKE_CURRENT_BINARY_DIR}/web_library_funcs.json")
  file(WRITE "${funcs}" "[\"$autoResumeAudioContext\",\"$dynCall\"]")
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s FETCH=1"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_slots_suspend']"
    "SHELL:-s MINIFY_HTML=0"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    -lidbfs.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")

  set(site "${CMAKE_BINARY_DIR}/site")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*.html" "${CMAKE_SOURCE_DIR}/web/*.css"
       "${CMAKE_SOURCE_DIR}/web/loader.js" "${CMAKE_SOURCE_DIR}/web/packs.json")
  add_custom_command(
    OUTPUT "${site}/.stamp"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/web/make-site" --source "${CMAKE_SOURCE_DIR}"
            --program "$<TARGET_FILE_DIR:${target}>/${target}" --fonts "${SLOTS_WEB_FONTS}" --out "${site}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${site}/.stamp"
    DEPENDS ${target} ${asset_files} ${page_files} "${CMAKE_SOURCE_DIR}/scripts/web/make-site"
    COMMENT "The site: page, program and asset packs in ${site}"
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS "${site}/.stamp")
endfunction()

# The fonts the renderer draws with, from Debian's fonts-dejavu-core.
set(SLOTS_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVu fonts packed for the page")
