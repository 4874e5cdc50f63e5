# The content pipeline: the picture and sound generators, and the target `content` that
# assembles ${QV_CONTENT_DIR} (game/ beside the executable) from the text content in
# game/, the pictures and sounds made from the descriptions in art/, and the fonts.
# Each description file is one build step, so only what changed is made again.

set(QV_ART_DIR "${CMAKE_SOURCE_DIR}/art")
set(QV_GAME_SRC "${CMAKE_SOURCE_DIR}/game")

# The tools run at build time: fast even in the sanitizer build.
function(qv_content_tool target)
  target_compile_options(${target} PRIVATE -O2 -fno-sanitize=all)
  target_link_options(${target} PRIVATE -fno-sanitize=all)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

add_library(qv_art_common STATIC "${CMAKE_CURRENT_SOURCE_DIR}/common/description.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/common/map_layout.cpp")
qv_content_tool(qv_art_common)

# The game's own PNG and JPEG codec, built once more without the sanitizers for the tools.
add_library(qv_picture_codec_tool STATIC "${CMAKE_SOURCE_DIR}/src/platform/picture_codec.cpp")
qv_content_tool(qv_picture_codec_tool)
target_link_libraries(qv_picture_codec_tool PUBLIC PNG::PNG JPEG::JPEG)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft)
file(GLOB qv_paint_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/paint/*.cpp")
add_executable(qv_paint ${qv_paint_srcs})
qv_content_tool(qv_paint)
target_link_libraries(qv_paint PRIVATE qv_art_common qv_picture_codec_tool PkgConfig::CAIRO PkgConfig::FREETYPE)

# Writes the campaign map's point lists into game/data from the map's description; run
# by hand when the map's geometry changes (the lists are text content).
add_executable(qv_maplists "${CMAKE_CURRENT_SOURCE_DIR}/maplists/maplists_main.cpp")
qv_content_tool(qv_maplists)
target_link_libraries(qv_maplists PRIVATE qv_art_common)

file(GLOB qv_sound_srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/sound/*.cpp")
if(qv_sound_srcs)
  add_executable(qv_sound ${qv_sound_srcs})
  qv_content_tool(qv_sound)
  target_link_libraries(qv_sound PRIVATE qv_art_common PkgConfig::VORBIS)
endif()

set(qv_content_outputs)

# Fonts: free faces from Debian's font packages under the names the game asks for, each
# with its package's licence beside it.
set(qv_fonts
  "font1.ttf|/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|fonts-comfortaa"
  "arial.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|fonts-dejavu-core"
  "Tahoma.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|fonts-dejavu-core"
  "aparaj.ttf|/usr/share/fonts/opentype/cabin/Cabin-SemiBold.otf|fonts-cabin")
set(qv_font_files)
foreach(spec ${qv_fonts})
  string(REPLACE "|" ";" parts "${spec}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 package)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The font ${source} is missing: run scripts/setup (package ${package})")
  endif()
  set(dest "${QV_CONTENT_DIR}/gfx/fonts/${name}")
  string(REGEX REPLACE "\\.ttf$" "" stem "${name}")
  set(licence "${QV_CONTENT_DIR}/gfx/fonts/${stem}-copyright.txt")
  add_custom_command(OUTPUT "${dest}" "${licence}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${dest}"
    COMMAND ${CMAKE_COMMAND} -E copy "/usr/share/doc/${package}/copyright" "${licence}"
    DEPENDS "${source}"
    COMMENT "Font ${name}" VERBATIM)
  list(APPEND qv_font_files "${dest}")
  list(APPEND qv_content_outputs "${dest}" "${licence}")
endforeach()

# Text content: copied as written.
file(GLOB_RECURSE qv_text_files CONFIGURE_DEPENDS RELATIVE "${QV_GAME_SRC}" "${QV_GAME_SRC}/*")
foreach(rel ${qv_text_files})
  set(dest "${QV_CONTENT_DIR}/${rel}")
  add_custom_command(OUTPUT "${dest}"
    COMMAND ${CMAKE_COMMAND} -E copy "${QV_GAME_SRC}/${rel}" "${dest}"
    DEPENDS "${QV_GAME_SRC}/${rel}" VERBATIM)
  list(APPEND qv_content_outputs "${dest}")
endforeach()

# The files a description makes: the values of its keys that begin with "out".
function(qv_description_outputs desc out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${desc}")
  file(STRINGS "${desc}" lines REGEX "^[ \t]*out[A-Za-z0-9]*[ \t]*=[ \t]*\"")
  set(outs)
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" path "${line}")
    list(APPEND outs "${QV_CONTENT_DIR}/${path}")
  endforeach()
  set(${out_var} ${outs} PARENT_SCOPE)
endfunction()

# One build step per description file of a generator.
function(qv_generate kind tool extra_deps)
  file(GLOB descs CONFIGURE_DEPENDS "${QV_ART_DIR}/${kind}/*.txt")
  set(all)
  foreach(desc ${descs})
    qv_description_outputs("${desc}" outs)
    if(NOT outs)
      continue()
    endif()
    get_filename_component(name "${desc}" NAME_WE)
    add_custom_command(OUTPUT ${outs}
      COMMAND ${tool} ${ARGN} --out "${QV_CONTENT_DIR}" "${desc}"
      DEPENDS "${desc}" ${tool} ${extra_deps}
      COMMENT "${kind}: ${name}" VERBATIM)
    list(APPEND all ${outs})
  endforeach()
  set(qv_content_outputs ${qv_content_outputs} ${all} PARENT_SCOPE)
endfunction()

# Pictures may carry text in the game's own fonts, so they wait for the fonts.
qv_generate(pictures qv_paint "${qv_font_files}" --fonts "${QV_CONTENT_DIR}/gfx/fonts")
if(TARGET qv_sound)
  qv_generate(sounds qv_sound "")
endif()

add_custom_target(content ALL DEPENDS ${qv_content_outputs})
