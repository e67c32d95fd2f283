# Installing the game as a desktop program:
#   cmake --install build --prefix P   → P/bin/orchard, P/share/orchard/res, the
#                                         desktop entry, icons, metainfo and man page
# Debian's packaging (debian/rules) installs the program into games/ and its data
# into share/games/orchard instead. The program finds its installed data from its
# own place first (bin/../share/orchard/res), so a tree installed into any prefix works.

include(GNUInstallDirs)

set(ORCHARD_APP_ID "org.orchard.Orchard" CACHE STRING "The desktop and AppStream id of the game")
set(ORCHARD_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the program is installed, under the prefix")
set(ORCHARD_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/orchard CACHE STRING
    "Where the game's data folder (res/) is installed, under the prefix")

set(orchard_res_install_dir ${ORCHARD_INSTALL_DATADIR}/res)
file(RELATIVE_PATH orchard_res_from_bin ${CMAKE_INSTALL_PREFIX}/${ORCHARD_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${orchard_res_install_dir})
# Only the resource search needs the folders: changing the prefix rebuilds one file.
set(orchard_res_definitions "ORCHARD_INSTALL_RES_DIR=\"${CMAKE_INSTALL_PREFIX}/${orchard_res_install_dir}\""
                            "ORCHARD_INSTALL_RES_FROM_BIN=\"${orchard_res_from_bin}\"")
# The build tree's own folder serves the test and benchmark programs inside it; a
# build for packaging (no tests, no benchmarks) has no build path compiled in.
if(ORCHARD_TESTS OR ORCHARD_BENCH)
  list(APPEND orchard_res_definitions "ORCHARD_BUILD_RES_DIR=\"${ORCHARD_RES_DIR}\""
       "ORCHARD_BUILD_TREE=\"${CMAKE_BINARY_DIR}\"")
endif()
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/resource_folders.cpp TARGET_DIRECTORY orchard
                            PROPERTIES COMPILE_DEFINITIONS "${orchard_res_definitions}")
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/src/app/command_line.cpp TARGET_DIRECTORY orchard
  PROPERTIES COMPILE_DEFINITIONS "ORCHARD_VERSION=\"${PROJECT_VERSION}\"")
# The window names its desktop entry, so that the desktop shows the entry's icon for it.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/windowed_run.cpp TARGET_DIRECTORY orchard
                            PROPERTIES COMPILE_DEFINITIONS "ORCHARD_APP_ID=\"${ORCHARD_APP_ID}\"")

set(ORCHARD_INSTALL_FULL_RES_DIR ${CMAKE_INSTALL_PREFIX}/${orchard_res_install_dir})  # for the man page
set(orchard_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(orchard_generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${orchard_packaging}/orchard.desktop.in ${orchard_generated}/${ORCHARD_APP_ID}.desktop @ONLY)
configure_file(${orchard_packaging}/orchard.metainfo.xml.in
               ${orchard_generated}/${ORCHARD_APP_ID}.metainfo.xml @ONLY)
configure_file(${orchard_packaging}/orchard.6.in ${orchard_generated}/orchard.6 @ONLY)
configure_file(${orchard_packaging}/orchard.zh_CN.6.in ${orchard_generated}/orchard.zh_CN.6 @ONLY)

install(TARGETS orchard RUNTIME DESTINATION ${ORCHARD_INSTALL_BINDIR})
install(DIRECTORY ${ORCHARD_RES_DIR}/ DESTINATION ${orchard_res_install_dir})
install(FILES ${orchard_generated}/${ORCHARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${orchard_generated}/${ORCHARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Man pages are installed compressed, as Debian's are: the English page and its Chinese translation.
add_custom_command(
  OUTPUT ${orchard_generated}/orchard.6.gz ${orchard_generated}/zh_CN/orchard.6.gz
  COMMAND gzip -9nkf ${orchard_generated}/orchard.6
  COMMAND ${CMAKE_COMMAND} -E make_directory ${orchard_generated}/zh_CN
  COMMAND gzip -9nc ${orchard_generated}/orchard.zh_CN.6 > ${orchard_generated}/zh_CN/orchard.6.gz
  DEPENDS ${orchard_generated}/orchard.6 ${orchard_generated}/orchard.zh_CN.6)
add_custom_target(orchard_man_page ALL DEPENDS ${orchard_generated}/orchard.6.gz ${orchard_generated}/zh_CN/orchard.6.gz)
install(FILES ${orchard_generated}/orchard.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${orchard_generated}/zh_CN/orchard.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man6)
# The art generator drew the icon at every hicolor size; it is installed under the game's id.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${ORCHARD_ICON_DIR}/${size}x${size}/apps/orchard.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ORCHARD_APP_ID}.png)
endforeach()

if(ORCHARD_TESTS)
  add_test(NAME installed_copy COMMAND bash ${CMAKE_SOURCE_DIR}/tests/installed_copy.sh ${CMAKE_BINARY_DIR}
                                       ${ORCHARD_APP_ID})
  set_tests_properties(installed_copy PROPERTIES TIMEOUT 300)
endif()
