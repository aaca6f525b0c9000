# The browser build (emcmake; see scripts/web.sh): the engine core and the game, the window
# build's drawing code, and platform/web/ in place of SDL. No SQLite, tests or benchmarks here:
# the settings store keeps its values in the browser's local storage.

# Header-only libraries come from the toolchain root's /usr/include, which must not be on the
# include path as a whole (its C library headers are not emscripten's).
set(TB_WEB_THIRD_PARTY ${CMAKE_BINARY_DIR}/third-party)
file(MAKE_DIRECTORY ${TB_WEB_THIRD_PARTY})
foreach(dir nlohmann glm stb rapidjson)
    if(NOT EXISTS ${TB_WEB_THIRD_PARTY}/${dir})
        file(CREATE_LINK /usr/include/${dir} ${TB_WEB_THIRD_PARTY}/${dir} SYMBOLIC)
    endif()
endforeach()
set(TB_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where DejaVuSans*.ttf are")

add_compile_options(-fexceptions)
# Clang takes a coroutine that starts a fresh copy of itself (a repeating timed sequence) for
# endless recursion; the call only makes a new coroutine frame.
add_compile_options(-Wno-infinite-recursion)
add_link_options(-fexceptions)

file(GLOB_RECURSE TB_CORE_SOURCES CONFIGURE_DEPENDS
    platform/*.cpp state/*.cpp bout/*.cpp attacks/*.cpp cutscenes/*.cpp frontend/*.cpp scenes/*.cpp)
list(FILTER TB_CORE_SOURCES EXCLUDE REGEX "/platform/(backend|web)/")
list(FILTER TB_CORE_SOURCES EXCLUDE REGEX "/platform/SettingsStore.cpp$")
# The window build's drawing, text caching and sound synthesis are shared; what talks to SDL
# (window, input, mixer, fonts) or writes PNGs is replaced by platform/web/.
set(TB_SHARED_BACKEND FigureRig GL InstanceMerge Meshes SceneRenderer SoundSynth TextAtlas TextCache TextureSynth
    UIRenderer WaitingVoices)
set(TB_BACKEND_SOURCES)
foreach(name ${TB_SHARED_BACKEND})
    list(APPEND TB_BACKEND_SOURCES platform/backend/${name}.cpp)
endforeach()
file(GLOB TB_WEB_SOURCES CONFIGURE_DEPENDS platform/web/*.cpp)
file(GLOB_RECURSE TB_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)

add_executable(turnbuckle ${TB_CORE_SOURCES} ${TB_BACKEND_SOURCES} ${TB_WEB_SOURCES} ${TB_APP_SOURCES})
target_include_directories(turnbuckle PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(turnbuckle SYSTEM PRIVATE ${TB_WEB_THIRD_PARTY})
target_compile_definitions(turnbuckle PRIVATE
    TB_ASSET_DIR="/assets" TB_FONT_DIR_DEFAULT="/fonts" TB_VERSION="${PROJECT_VERSION}"
    TB_HAS_PAGE=1)
set_target_properties(turnbuckle PROPERTIES OUTPUT_NAME turnbuckle SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_link_options(turnbuckle PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_tb_probe_state
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToNewUTF8
    -sINVOKE_RUN=1
    # SHELL: keeps CMake from folding the repeated option into one.
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/controllers@/assets/controllers"
    "SHELL:--preload-file ${TB_FONT_SOURCE_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${TB_FONT_SOURCE_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
