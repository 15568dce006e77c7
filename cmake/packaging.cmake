# The Debian package of the program (scripts/package.sh): what `cmake --install` puts under
# /usr. The libraries the program links are found by dpkg-shlibdeps; what it loads at run
# time without linking is declared here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zaf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zafaro developers")
set(CPACK_PACKAGE_CONTACT "The Zafaro developers <support@zafaro.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "logbook for scuba divers")
set(CPACK_PACKAGE_DESCRIPTION
    "Zafaro keeps a scuba diver's logbook: dives with their sites, depths, times, gas and\n"
    "buddies, dive sites, dive shops and lodges, trip reports, equipment and pictures, for\n"
    "one or more divers on one computer. It downloads dives from dive computers over the\n"
    "serial port, works out surface intervals, air consumption and oxygen exposure, shares\n"
    "records through a club server and builds a web site from the log.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.zafaro.example.org")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # zaf_0.67_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's X11 and image plugins come with the Qt libraries the program links; the Wayland one
# is loaded at run time, never linked, so it is recommended by name. The icon theme owns the
# folders the menu entry's icon goes into.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
