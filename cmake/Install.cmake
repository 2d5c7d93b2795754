# SPDX-License-Identifier: MIT
# Installing Tessimo like any desktop program, and packing it: a .deb and a portable folder.

set(TESSIMO_APP_ID "jp.tessimo.tessimo" CACHE STRING "Reverse-DNS id of the desktop entry, icon and AppStream data")
set(TESSIMO_HOMEPAGE_URL "https://tessimo.example/" CACHE STRING "The project's home page, for the AppStream data")
set(TESSIMO_SCREENSHOT_URL "https://tessimo.example/screenshots" CACHE STRING "Where the AppStream screenshots are published")

set(generated ${CMAKE_BINARY_DIR}/generated/linux)
configure_file(res/linux/tessimo.desktop.in ${generated}/${TESSIMO_APP_ID}.desktop @ONLY)
configure_file(res/linux/tessimo.metainfo.xml.in ${generated}/${TESSIMO_APP_ID}.metainfo.xml @ONLY)
# The man page names the folder the history goes into, known only when installing: `cmake
# --install --prefix` and the package's /usr both differ from the prefix configured here.
set(TESSIMO_FULL_DATADIR "@TESSIMO_INSTALLED_DATADIR@")
configure_file(res/linux/tessimo-cli.1.in ${generated}/tessimo-cli.1.in @ONLY)
install(CODE "
  set(TESSIMO_INSTALLED_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  if(NOT IS_ABSOLUTE \"\${TESSIMO_INSTALLED_DATADIR}\")
    set(TESSIMO_INSTALLED_DATADIR \"\${CMAKE_INSTALL_PREFIX}/\${TESSIMO_INSTALLED_DATADIR}\")
  endif()
  configure_file(\"${generated}/tessimo-cli.1.in\" \"${generated}/installed/tessimo-cli.1\" @ONLY)
")

if(TESSIMO_BUILD_GUI)
  install(TARGETS Tessimo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS tessimo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TESSIMO_BUILD_GUI)
  install(TARGETS tessimo-import RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tessimo)
endif()
install(FILES res/Numbers3data_all.csv DESTINATION ${CMAKE_INSTALL_DATADIR}/tessimo)
install(FILES ${generated}/installed/tessimo-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(UNIX AND NOT APPLE)
  # The project's and the shipped history's notices, in Debian's machine-readable form.
  install(FILES res/linux/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessimo)
endif()
if(TESSIMO_BUILD_GUI AND UNIX AND NOT APPLE)
  install(FILES ${generated}/${TESSIMO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${generated}/${TESSIMO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES res/icons/tessimo-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TESSIMO_APP_ID}.png)
  endforeach()
endif()

# The portable folder: the programs with the shipped history beside them, as the build lays
# them out, so the folder keeps its own data and settings.
set(TESSIMO_PORTABLE_NAME tessimo-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}-portable)
set(portable_stage ${CMAKE_BINARY_DIR}/portable/${TESSIMO_PORTABLE_NAME})
set(portable_programs $<TARGET_FILE:tessimo-cli>)
if(TESSIMO_BUILD_GUI)
  list(APPEND portable_programs $<TARGET_FILE:Tessimo> $<TARGET_FILE:tessimo-import>)
endif()
add_custom_target(portable
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${portable_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${portable_programs} ${CMAKE_SOURCE_DIR}/res/Numbers3data_all.csv
          ${CMAKE_SOURCE_DIR}/README.md ${portable_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/portable
          ${CMAKE_COMMAND} -E tar czf ${CMAKE_BINARY_DIR}/${TESSIMO_PORTABLE_NAME}.tar.gz ${TESSIMO_PORTABLE_NAME}
  COMMENT "Packing the portable folder ${TESSIMO_PORTABLE_NAME}.tar.gz"
  VERBATIM)

# The Debian package: the libraries it links decide most of its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessimo)
set(CPACK_PACKAGE_VENDOR "The Tessimo developers")
set(CPACK_PACKAGE_CONTACT "The Tessimo developers <tessimo@tessimo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "NUMBERS3 numbers ranked by expected payout")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "NUMBERS3 numbers ranked by expected payout, with a walk-forward backtest\n Tessimo does not predict the draw: every number is equally likely. It ranks the\n numbers by what they are expected to pay when they win, replays that choice over\n the recorded draws, tests the draws for bias and keeps the history current from\n the official results CSV. Includes tessimo-cli, the same core on the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Certificates for the HTTPS import, a browser opener for the official page, Japanese glyphs
# (IPA first: its metrics are those the windows were laid out for) and Qt's window-system plugins (loaded at run time, so no library dependency names them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "ca-certificates, xdg-utils, fonts-ipafont-gothic | fonts-noto-cjk, qt6-qpa-plugins")
# Qt's own Japanese texts for the standard buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
