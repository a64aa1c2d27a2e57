# The browser build's libraries: built once from Debian's source packages by scripts/web-deps.sh
# into QM_WEB_DEPS, and offered under the same target names the desktop build finds, so that every
# folder links them alike. The desktop-only ones (libsecret, fontconfig, libcurl) have browser
# forms inside our platform layer instead.
set(QM_WEB_DEPS "" CACHE PATH "folder made by scripts/web-deps.sh")
if(NOT EXISTS ${QM_WEB_DEPS}/done)
  message(FATAL_ERROR "QM_WEB_DEPS (${QM_WEB_DEPS}) is not a folder made by scripts/web-deps.sh")
endif()

# Threads share the page's memory; exceptions are caught as on the desktop; the routines'
# coroutines hand over to each other by tail calls (every current browser has them).
add_compile_options(-pthread -fexceptions -mtail-call)
add_link_options(-pthread -fexceptions -mtail-call)
# <experimental/coroutine> is what this libc++ has (platform/base/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(qm_web_dependency target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libraries ${ARGN})
  list(TRANSFORM libraries PREPEND ${QM_WEB_DEPS}/lib/lib)
  list(TRANSFORM libraries APPEND .a)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${QM_WEB_DEPS}/include;${QM_WEB_DEPS}/include/SDL2;${QM_WEB_DEPS}/include/freetype2"
    INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
qm_web_dependency(nlohmann_json::nlohmann_json)
qm_web_dependency(ZLIB::ZLIB z)
qm_web_dependency(SQLite::SQLite3 sqlite3)
qm_web_dependency(ICU::uc icuuc)
add_library(ICU::data INTERFACE IMPORTED GLOBAL)
qm_web_dependency(PkgConfig::SDL2 SDL2)
qm_web_dependency(PkgConfig::SDL2_TTF SDL2_ttf harfbuzz freetype)
qm_web_dependency(PkgConfig::SDL2_IMAGE SDL2_image png16 z)
qm_web_dependency(PkgConfig::SDL2_MIXER SDL2_mixer vorbisfile vorbis ogg)
qm_web_dependency(PkgConfig::SODIUM sodium)
