# What `cmake --install` puts under the prefix: the program in bin/, its data folders in
# share/quorvane/, the desktop entry, the icon in the hicolor theme, the manual page and the
# fonts' licences (inside Graphics/). Then the Debian package of that same tree.
#
# The folders are fixed rather than taken from GNUInstallDirs: the installed program finds its
# data as ../share/quorvane from its own folder, so the two must move together.
#
# Installing and packaging take the build as it stands and never build anything themselves
# (scripts/package builds first): a package made while tests run then holds exactly the
# binaries under test, and never starts a long single-threaded rebuild of its own.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS quorvane RUNTIME DESTINATION bin)
install(DIRECTORY ${QUORVANE_DATA_DIR}/Config ${QUORVANE_DATA_DIR}/Audio
                  ${QUORVANE_DATA_DIR}/Graphics
        DESTINATION share/quorvane)
install(FILES ${QUORVANE_DATA_DIR}/quorvane.desktop DESTINATION share/applications)
install(DIRECTORY ${QUORVANE_DATA_DIR}/icons/hicolor DESTINATION share/icons)

# Manual pages are installed compressed, as man-db and Debian expect; -n keeps the file's
# name and time out of the archive, so the same page always gives the same bytes.
set(QUORVANE_MANUAL ${CMAKE_BINARY_DIR}/quorvane.6.gz)
add_custom_command(OUTPUT ${QUORVANE_MANUAL}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_DATA_DIR}/quorvane.6 ${CMAKE_BINARY_DIR}/quorvane.6
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/quorvane.6
  DEPENDS ${QUORVANE_DATA_DIR}/quorvane.6
  VERBATIM)
add_custom_target(quorvane_manual ALL DEPENDS ${QUORVANE_MANUAL})
install(FILES ${QUORVANE_MANUAL} DESTINATION share/man/man6)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
