# The Linux edition as the Debian package "guide", made by the target "package" (CPack's DEB
# generator): /usr/lib/guide holds the program with its player and its search helper beside
# it, as in the build tree, and /usr/bin/guide links to it, so the program finds them beside
# its own executable (the link resolved) wherever it is installed.
set(debian ${PROJECT_SOURCE_DIR}/packaging/debian)
set(staged ${PROJECT_BINARY_DIR}/packaging)

# The changelog's latest entry names the package's version, which must be the project's,
# and its maintainer.
file(STRINGS ${debian}/changelog latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^guide \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR
    "${debian}/changelog: the latest entry must be version ${PROJECT_VERSION}, the project's")
endif()
file(STRINGS ${debian}/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.+>)  .+$" "\\1" maintainer "${signature}")

configure_file(${debian}/guide.1.in ${staged}/guide.1 @ONLY)
configure_file(${debian}/guide-links.1.in ${staged}/guide-links.1 @ONLY)
configure_file(${debian}/changelog ${staged}/changelog COPYONLY)
# Compressed as Debian ships them: no name or time stamp in the header.
set(compressed ${staged}/guide.1.gz ${staged}/guide-links.1.gz ${staged}/changelog.gz)
add_custom_command(OUTPUT ${compressed}
  COMMAND gzip -9 --no-name --keep --force guide.1 guide-links.1 changelog
  WORKING_DIRECTORY ${staged}
  DEPENDS ${staged}/guide.1 ${staged}/guide-links.1 ${staged}/changelog
  VERBATIM)
add_custom_target(guide_package_files ALL DEPENDS ${compressed})
file(CREATE_LINK ../lib/guide/guide ${staged}/guide SYMBOLIC)

set(component guide_package)
install(TARGETS guide RUNTIME DESTINATION lib/guide COMPONENT ${component})
install(DIRECTORY $<TARGET_FILE_DIR:guide>/ruffle DESTINATION lib/guide COMPONENT ${component})
install(FILES $<TARGET_FILE_DIR:guide>/writer_search.py DESTINATION lib/guide
        COMPONENT ${component})
install(FILES ${staged}/guide DESTINATION bin COMPONENT ${component})
install(TARGETS guide-links RUNTIME DESTINATION bin COMPONENT ${component})
install(FILES ${staged}/guide.1.gz ${staged}/guide-links.1.gz DESTINATION share/man/man1
        COMPONENT ${component})
install(FILES ${debian}/guide.desktop DESTINATION share/applications COMPONENT ${component})
install(FILES ${debian}/copyright ${staged}/changelog.gz DESTINATION share/doc/guide
        COMPONENT ${component})

set(CPACK_GENERATOR DEB)
# Only the package's own files, none of what tests or other components may install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${component};/")
set(CPACK_PACKAGE_NAME guide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive study guide shell with a Flash movie player")
set(CPACK_PACKAGE_DESCRIPTION
  "guide shows a study guide from its folder (a disc, for instance) in one\n"
  "window: the guide's movie main.swf plays there with the open-source player\n"
  "Ruffle, which this package includes, and the movie's commands set the\n"
  "window's state, its colour and scaling, and open the links of the guide's\n"
  "link table ident.xml: web addresses, files, folders, and documents that\n"
  "open in LibreOffice Writer with a text selected.\n"
  "guide-links checks a guide's link table before anyone clicks a link.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-writer, python3-uno")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
