# The folder that goes onto the guide's disc beside main.swf, ident.xml and the documents,
# and a zip of it, made by the target "dist": the shipping 32-bit guide.exe, the checker
# guide-links.exe, ПРОЧТИТЕ.txt for the guide's maker, and ruffle\, the player of the browser
# mode: its npm package as installed, with its licence files. Nothing else goes in.
set(dist ${PROJECT_BINARY_DIR}/dist)
set(GUIDE_WINDOWS_FOLDER ${dist}/windows)
set(GUIDE_WINDOWS_ZIP ${dist}/guide-${PROJECT_VERSION}-windows.zip)
set(readme ПРОЧТИТЕ.txt)
set(staged ${PROJECT_BINARY_DIR}/packaging)
set(player ${PROJECT_SOURCE_DIR}/src/platform/gtk/player/node_modules/@ruffle-rs/ruffle)
if(NOT EXISTS ${player}/ruffle.js)
  message(FATAL_ERROR "The player is not installed in ${player}: run scripts/setup.sh (npm ci)")
endif()
file(GLOB player_files RELATIVE ${player} CONFIGURE_DEPENDS ${player}/*)
# Read in Notepad of every Windows version: UTF-8 with its byte order mark, CRLF lines.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/${readme}.in ${staged}/${readme}
               @ONLY NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT ${GUIDE_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${GUIDE_WINDOWS_FOLDER} ${GUIDE_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GUIDE_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:guide> $<TARGET_FILE:guide-links>
          ${staged}/${readme} ${GUIDE_WINDOWS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${player} ${GUIDE_WINDOWS_FOLDER}/ruffle
  # The names stored in UTF-8, flagged so, whatever the build's locale.
  COMMAND ${CMAKE_COMMAND} -E chdir ${GUIDE_WINDOWS_FOLDER}
          ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
          ${CMAKE_COMMAND} -E tar cf ${GUIDE_WINDOWS_ZIP} --format=zip
          $<TARGET_FILE_NAME:guide> $<TARGET_FILE_NAME:guide-links> ${readme} ruffle
  DEPENDS guide guide-links ${staged}/${readme} ${player}/ruffle.js
  VERBATIM)
add_custom_target(dist ALL DEPENDS ${GUIDE_WINDOWS_ZIP})

add_test(NAME windows_folder
  COMMAND ${CMAKE_COMMAND} -DFOLDER=${GUIDE_WINDOWS_FOLDER} -DZIP=${GUIDE_WINDOWS_ZIP}
          -DWINDRES=${CMAKE_RC_COMPILER} -DVERSION=${PROJECT_VERSION}
          -DPRODUCT=${GUIDE_PRODUCT_NAME} -DPLAYER=${player}
          -P ${PROJECT_SOURCE_DIR}/tests/windows_folder/check_windows_folder.cmake)
