# `cpack` (make package): a Debian package of an installed copy, its dependencies found by
# dpkg-shlibdeps, and a portable .tar.gz whose folder holds the program beside which it keeps its
# data. The build must be configured with the prefix the package installs to (/usr): an executable
# in that bindir is an installed copy.
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeper of account records behind a master password")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvel keeps account records: a name, an account identifier, a password,\n\
an e-mail address and free notes each, in groups the user names. An optional\n\
master password gates the program and keys the encryption of the protected\n\
fields.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com/quorvel/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_DEBIAN_PACKAGE_NAME quorvel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts are Chinese by default: without a font that has the characters they show as boxes; Qt's own
# widgets (the line edits' pop-up menu, the file dialog) speak Chinese with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

# The archive is one folder, quorvel-<version>-portable, holding the program, the licence and the
# README only; the DEB takes every other install rule (see dist/CMakeLists.txt).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_per_generator.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(CPACK_GENERATOR STREQUAL \"TGZ\")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL portable)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_ARCHIVE_FILE_NAME quorvel-${PROJECT_VERSION}-portable)
  set(CPACK_PACKAGE_FILE_NAME quorvel-${PROJECT_VERSION}-portable)
endif()
")
include(CPack)
