# The web build: the game as orchard.js + orchard.wasm, staged with the page
# (web/) and the resources into site/ in the build folder, ready to be
# served as it is by any static host (scripts/web/stage.py).

if(NOT ORCHARD_WEB_RES OR NOT IS_DIRECTORY "${ORCHARD_WEB_RES}/hd")
  message(FATAL_ERROR "The web build packs a host build's pictures: pass -DORCHARD_WEB_RES=<build>/res")
endif()
if(NOT ORCHARD_WEB_ICONS OR NOT IS_DIRECTORY "${ORCHARD_WEB_ICONS}")
  message(FATAL_ERROR "The web build links a host build's web icons: pass -DORCHARD_WEB_ICONS=<build>/icons/web")
endif()
if(NOT EXISTS "${ORCHARD_WEB_FONT}")
  message(FATAL_ERROR "No CJK face at ${ORCHARD_WEB_FONT} (Debian's fonts-wqy-microhei)")
endif()

orchard_library(orchard_engine_web engine/backends/web)
target_link_libraries(orchard_engine_web PUBLIC orchard_engine_backends)

orchard_library(orchard_host_web host/web)
target_link_libraries(orchard_host_web PUBLIC orchard_host orchard_engine_web)

# The face is cut twice: to the game's own texts (what every player needs),
# and to those and the common hanzi (a fifth of the whole face), fetched only
# for a name typed with characters beyond the first.
find_program(ORCHARD_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(web_font_file orchard-cjk.ttf)
set(web_font ${CMAKE_BINARY_DIR}/font/${web_font_file})
set(web_wide_font ${CMAKE_BINARY_DIR}/font/wide/${web_font_file})
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${web_font} ${web_wide_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font/wide
  COMMAND ${ORCHARD_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web/subset_font.py ${ORCHARD_WEB_FONT}
          ${CMAKE_SOURCE_DIR}/src ${web_font} ${web_wide_font}
  DEPENDS ${ORCHARD_WEB_FONT} ${CMAKE_SOURCE_DIR}/scripts/web/subset_font.py ${web_text_sources}
  COMMENT "Cutting the CJK face to the game's characters"
  VERBATIM)
file(GLOB web_program_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web_*.cpp)
add_executable(orchard ${web_program_sources})
target_link_libraries(orchard PRIVATE orchard_app_lib orchard_host_web)
target_compile_definitions(orchard PRIVATE ORCHARD_WEB_FONT_FILE="${web_font_file}")
set(web_exports _main _malloc _free _orchard_web_back _orchard_web_shake _orchard_web_prompt_done
                _orchard_web_resources_done _orchard_web_probe _orchard_web_wake _orchard_web_use_face)
list(JOIN web_exports "," web_exports)
# SDL 2.26 calls these runtime helpers, which emscripten 3.1.6 only adds for
# its own SDL port. Their names start with "$", which the generators would
# escape, so the list goes through a file.
set(web_library_funcs ${CMAKE_BINARY_DIR}/web_library_funcs.json)
file(WRITE ${web_library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(
  orchard PRIVATE
  -sENVIRONMENT=web
  -sUSE_SDL=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[${web_exports}]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_library_funcs}"
  -sMINIFY_HTML=0)

# The site: the page, the program and the pictures, sounds and face it
# fetches, each named after its content's hash, made light on the way.
# first-files.json (written by scripts/build web) names the pictures the title
# menu reads; without it the page fetches whole sets before the first frame.
set(web_first_files ${CMAKE_BINARY_DIR}/first-files.json)
if(NOT EXISTS ${web_first_files})
  file(WRITE ${web_first_files} "{}\n")
endif()
set(web_stamp ${CMAKE_BINARY_DIR}/web_site.stamp)
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
file(GLOB_RECURSE web_res_files CONFIGURE_DEPENDS ${ORCHARD_WEB_RES}/* ${ORCHARD_WEB_ICONS}/*)
add_custom_command(
  OUTPUT ${web_stamp}
  COMMAND ${ORCHARD_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web/stage.py --program $<TARGET_FILE_DIR:orchard>
          --page ${CMAKE_SOURCE_DIR}/web --res ${ORCHARD_WEB_RES} --font ${web_font}
          --wide-font ${web_wide_font} --first ${web_first_files}
          --icons ${ORCHARD_WEB_ICONS} --cache ${CMAKE_BINARY_DIR}/stage-cache --out ${CMAKE_BINARY_DIR}/site
  COMMAND ${CMAKE_COMMAND} -E touch ${web_stamp}
  DEPENDS orchard ${web_page_files} ${web_res_files} ${web_font} ${web_wide_font} ${web_first_files}
          ${CMAKE_SOURCE_DIR}/scripts/web/stage.py
  COMMENT "Staging the web site: hashed names, WebP pictures, Ogg sounds"
  VERBATIM)
add_custom_target(orchard_web_site ALL DEPENDS ${web_stamp})
