# The app installed as a desktop application (make install, honouring PREFIX and DESTDIR) and
# packed as a Debian package (make package). The folder names are fixed, not GNUInstallDirs':
# the app finds its resources at <its folder>/../share/orvane-ploverly.
if(NOT TARGET orvane-ploverly)
  return()
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(orvane_desktop_sources ${CMAKE_SOURCE_DIR}/resources/desktop)
set(orvane_application_id com.kestovar.Ploverly)

install(TARGETS orvane-ploverly RUNTIME DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/resources/Info.json DESTINATION share/orvane-ploverly)
# build/resources/web is a link into the sources: the install takes the files themselves.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/web/ DESTINATION share/orvane-ploverly/web
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES ${orvane_desktop_sources}/${orvane_application_id}.desktop DESTINATION share/applications)
install(FILES ${orvane_desktop_sources}/${orvane_application_id}.svg DESTINATION share/icons/hicolor/scalable/apps)
# The release is the information dictionary's version, dated the day of the build
# (SOURCE_DATE_EPOCH, when set, fixes the day for reproducible builds).
string(TIMESTAMP ORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${orvane_desktop_sources}/${orvane_application_id}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${orvane_application_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${orvane_application_id}.metainfo.xml DESTINATION share/metainfo)

# The Debian package. Its dependencies are those of the libraries the binary links
# (dpkg-shlibdeps); it has no maintainer scripts, so removing it never touches a user's data.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane-ploverly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kestovar)
set(CPACK_PACKAGE_CONTACT "Kestovar <${ORVANE_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "farm record keeper that keeps the records on your own computer")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane Ploverly keeps a farm's animals, their records, photos and medicines
on the farmer's own computer and nowhere else. Every change is saved as it is
made, with the copy before it kept beside it, and safety snapshots of the whole
farm can be taken at any time.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORVANE_WEBSITE_ADDRESS})
include(CPack)
