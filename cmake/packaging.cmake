# Installation layout and the Debian package.
#
#   bin/hotelreceipt
#   share/hotelreceipt/           the files a new data folder starts with
#                                 (templates, config.ini, read-me, Template/)
#   share/applications/, share/metainfo/, share/icons/hicolor/<n>x<n>/apps/
#   share/doc/hotelreceipt/README.md
#
# An installed program finds share/hotelreceipt beside its bin/ and keeps its
# data in the user's data folder; see src/app/programfolders.h.
include(GNUInstallDirs)

set(DESKTOP_ID cn.lanhe.HotelReceipt)
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ICON_SIZES 16 24 32 48 64 128 256)

# Launcher icons are drawn by a tool at build time.
add_dependencies(hotelreceipt write_app_icons)
add_custom_command(TARGET hotelreceipt POST_BUILD COMMAND write_app_icons ${ICON_DIR} VERBATIM)

install(TARGETS hotelreceipt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hotelreceipt
        PATTERN ".keep" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Template DESTINATION ${CMAKE_INSTALL_DATADIR}/hotelreceipt)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${ICON_DIR}/${size}x${size}/apps/${DESKTOP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# Debian keeps documents under the package name.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hotelreceipt)

set(HOTELRECEIPT_MAINTAINER "Hotel Receipt maintainers <hotelreceipt@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hotelreceipt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hotel front-desk payment receipts (收据): entry, printing, reports")
set(CPACK_PACKAGE_DESCRIPTION
    "Writes, numbers, prints and keeps payment receipts for room charges at the front desk of a hotel or guest house.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HOTELRECEIPT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Shared libraries are found by dpkg-shlibdeps; these are loaded at run time
# (SQL driver, platform plugins, Qt's Chinese texts, a font with Chinese).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk | fonts-arphic-uming")
include(CPack)

# The installed layout, checked in a scratch DESTDIR; and the package itself
# where dpkg-deb is at hand.
add_test(NAME package_install
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/check-install
                 -DDESKTOP_ID=${DESKTOP_ID} -DMODE=install -P ${CMAKE_SOURCE_DIR}/tools/checks/check_install.cmake)
add_test(NAME package_deb
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/check-deb
                 -DDESKTOP_ID=${DESKTOP_ID} -DMODE=deb -P ${CMAKE_SOURCE_DIR}/tools/checks/check_install.cmake)
set_tests_properties(package_install package_deb PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:" TIMEOUT 600)
# Both write below the build folder; one at a time.
set_tests_properties(package_deb PROPERTIES DEPENDS package_install RESOURCE_LOCK packaging)
set_tests_properties(package_install PROPERTIES RESOURCE_LOCK packaging)
