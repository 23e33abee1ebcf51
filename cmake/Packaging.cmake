# The Debian package: everything the install rules put under the prefix, in one .deb named
# quillarbor_<version>_<architecture>.deb. Its dependencies are read from the binaries by
# dpkg-shlibdeps (package dpkg-dev).
#
# The desktop entry names the program and the data folder by their installed paths, fixed when
# the build is configured, so the package installs under the same prefix; configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a package that Debian's tools accept. scripts/package.sh
# does, and adds Debian's hardening flags and what makes the package reproducible: CPack's
# DEB generator gives every file, folder and archive member the time SOURCE_DATE_EPOCH and
# the owner root, and writes them in a fixed order; the script fixes the umask.
#
# The Windows build gives its users a setup program and a portable zip instead
# (windows_installer.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
  return()
endif()

set(QUILLARBOR_PACKAGE_MAINTAINER "Quillarbor developers <quillarbor@users.noreply.example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillarbor)
# The version the programs show, "3.2.1": the project's fourth part is the Windows
# version block's alone.
set(CPACK_PACKAGE_VERSION ${QUILLARBOR_VERSION_SHORT})
set(CPACK_PACKAGE_VENDOR Quillarbor)
set(CPACK_PACKAGE_CONTACT ${QUILLARBOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline thesaurus of English words and phrases")
# Debian wants the long description in lines of at most 80 characters; "\n" breaks them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quillarbor looks up synonyms without a network connection. Type a word or\n"
  "phrase, optionally with the wildcards * and ?, and it lists the matching root\n"
  "words and phrases; choosing one lists its synonyms, with those that match the\n"
  "pattern marked. It can also search the other way round, for every root that\n"
  "has a matching synonym.\n"
  "\n"
  "The package holds the window, the command-line companion quillarbor-cli, the\n"
  "Moby Thesaurus II (public domain) and the help pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package's own revision: Quillarbor 3.2.1 packaged once, 3.2.1-1. It goes with the
# newest entry of res/debian/changelog, which says what changed in the packaging.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLARBOR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries the programs link, not what Qt loads at run time. Qt's
# GUI library only recommends qt6-qpa-plugins, its package of platform plugins, and an
# install without recommends must still open the window, so it is depended on by hand.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Help opens its pages through xdg-open. When it cannot, it says why in a notification
# (notify-send) or else in a message window: xmessage of x11-utils, which any X desktop can
# show, is the last resort, so it is recommended beside xdg-utils.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, x11-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libnotify-bin)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Only the package itself; a source archive is what git gives.
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "__pycache__")

include(CPack)
