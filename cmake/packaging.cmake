# Installing the game as a desktop program, and packing it as a .deb:
#   cmake --install build --prefix P   → P/bin/orchard, P/share/orchard/res, the
#                                         desktop entry, icons, metainfo and man page
#   (cd build && cpack -G DEB)         → orchard_<version>_<arch>.deb
# The program finds its installed data from its own place first
# (bin/../share/orchard/res), so a tree installed into any prefix works.

include(GNUInstallDirs)

set(ORCHARD_APP_ID "org.orchard.Orchard" CACHE STRING "The desktop and AppStream id of the game")
set(ORCHARD_HOMEPAGE_URL "https://orchard.example.org" CACHE STRING "The game's home page (AppStream)")
set(ORCHARD_FONT_PACKAGE "fonts-wqy-microhei" CACHE STRING "The Debian package of the default font")

set(orchard_res_install_dir ${CMAKE_INSTALL_DATADIR}/orchard/res)
file(RELATIVE_PATH orchard_res_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${orchard_res_install_dir})
# Only the resource search needs the folders: changing the prefix rebuilds one file.
set(orchard_res_definitions "ORCHARD_INSTALL_RES_DIR=\"${CMAKE_INSTALL_FULL_DATADIR}/orchard/res\""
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

set(orchard_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(orchard_generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${orchard_packaging}/orchard.desktop.in ${orchard_generated}/${ORCHARD_APP_ID}.desktop @ONLY)
configure_file(${orchard_packaging}/orchard.metainfo.xml.in
               ${orchard_generated}/${ORCHARD_APP_ID}.metainfo.xml @ONLY)
configure_file(${orchard_packaging}/orchard.6.in ${orchard_generated}/orchard.6 @ONLY)

install(TARGETS orchard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ORCHARD_RES_DIR}/ DESTINATION ${orchard_res_install_dir})
install(FILES ${orchard_generated}/${ORCHARD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${orchard_generated}/${ORCHARD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Man pages are installed compressed, as Debian's are.
add_custom_command(
  OUTPUT ${orchard_generated}/orchard.6.gz
  COMMAND gzip -9nkf ${orchard_generated}/orchard.6
  DEPENDS ${orchard_generated}/orchard.6
  VERBATIM)
add_custom_target(orchard_man_page ALL DEPENDS ${orchard_generated}/orchard.6.gz)
install(FILES ${orchard_generated}/orchard.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The art generator drew the icon at every hicolor size; it is installed under the game's id.
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${ORCHARD_ICON_DIR}/${size}x${size}/apps/orchard.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ORCHARD_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME orchard)
set(CPACK_PACKAGE_VENDOR "The Orchard developers")
set(CPACK_PACKAGE_CONTACT "The Orchard developers <orchard@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level-based tile-clearing puzzle game with fruit")
set(CPACK_PACKAGE_DESCRIPTION
    "On a seven by seven board of fruit, tap groups of three or more matching pieces to clear them;
bigger groups leave bombs, fires and crosses that set each other off. Thirty timed levels with three
stars each, locks, formation tiles, two advisors with skills, a shop, achievements and a tutorial.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORCHARD_HOMEPAGE_URL})
# The shared libraries the binary links are found by dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ORCHARD_FONT_PACKAGE}, fontconfig")
set(CPACK_STRIP_FILES ON)
# Only the game: the test and benchmark programs are not installed anyway.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)

if(ORCHARD_TESTS)
  add_test(NAME installed_copy COMMAND bash ${CMAKE_SOURCE_DIR}/tests/installed_copy.sh ${CMAKE_BINARY_DIR}
                                       ${ORCHARD_APP_ID})
  set_tests_properties(installed_copy PROPERTIES TIMEOUT 300)
endif()
