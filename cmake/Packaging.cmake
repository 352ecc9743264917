# `make deb`: a Debian package of what `make install` installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvath-client)
set(CPACK_PACKAGE_VENDOR "The Zandrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Self-hosted Quorvath password manager client")
set(CPACK_PACKAGE_DESCRIPTION "Zandrel is a desktop window and a terminal client for self-hosted\n\
Quorvath password servers.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZANDREL_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Zandrel developers <developers@zandrel.app>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at the first request rather than linked (platform/curl_library.h), so the
# linked-library scan cannot see it; the version is the oldest the client accepts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0)")
# Without a secret service the sign-in lasts for one run only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)
