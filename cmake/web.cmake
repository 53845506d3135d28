# The browser build (Emscripten): every library comes from the staged prefix that
# scripts/install-web-deps fills, never from the host's system folders. It defines the same
# targets and variables that the desktop build gets from find_package, so the layers' own
# CMakeLists stay the same.
if(NOT STREETLINE_WEB_PREFIX)
  if(DEFINED ENV{STREETLINE_WEB_CACHE})
    set(STREETLINE_WEB_PREFIX "$ENV{STREETLINE_WEB_CACHE}/prefix")
  else()
    set(STREETLINE_WEB_PREFIX "$ENV{HOME}/.cache/streetline-web/prefix")
  endif()
endif()
set(STREETLINE_WEB_PREFIX "${STREETLINE_WEB_PREFIX}" CACHE PATH "The staged libraries of the browser build" FORCE)
if(NOT EXISTS "${STREETLINE_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "The browser build's libraries are not staged in ${STREETLINE_WEB_PREFIX}; run scripts/install-web-deps")
endif()
set(web_prefix "${STREETLINE_WEB_PREFIX}")

# Only the staged prefix answers find_package and pkg-config.
list(APPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${web_prefix}")
set(ENV{PKG_CONFIG_LIBDIR} "${web_prefix}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Our <coroutine> for Emscripten's libc++, which has only <experimental/coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
include_directories(SYSTEM "${web_prefix}/include")

add_compile_options(-fexceptions)
# Our <coroutine> stands on the experimental names on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libsqlite3.a")

set(BULLET_INCLUDE_DIRS "${web_prefix}/include/bullet")
set(BULLET_LIBRARIES
  "${web_prefix}/lib/libBulletDynamics.a" "${web_prefix}/lib/libBulletCollision.a" "${web_prefix}/lib/libLinearMath.a")

add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
# A layer's own find_package(nlohmann_json) finds the target above.
set(json_config "${CMAKE_BINARY_DIR}/web-packages/nlohmann_json")
file(WRITE "${json_config}/nlohmann_jsonConfig.cmake" "set(nlohmann_json_FOUND TRUE)\n")
file(WRITE "${json_config}/nlohmann_jsonConfigVersion.cmake"
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR "${json_config}" CACHE PATH "" FORCE)
set(TinyGLTF_DIR "${web_prefix}/lib/cmake/TinyGLTF" CACHE PATH "" FORCE)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/SDL2")
# WebGL 2 comes with Emscripten's own GL library (linked by the flags below).
add_library(OpenGL::GL INTERFACE IMPORTED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# The page is ours (web/): the build emits streetline.js, .wasm and .data beside it. Each
# --preload-file goes in as one SHELL: item, as CMake drops repeated link options.
set(STREETLINE_WEB_LINK_OPTIONS
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -sDISABLE_EXCEPTION_CATCHING=0
  # SDL's browser audio calls library functions this Emscripten leaves out otherwise (named in a
  # file, as their "$" does not pass the build's shell unharmed).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json"
  "SHELL:--preload-file ${web_prefix}/share/fonts/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/web/scripts@/web/scripts")
