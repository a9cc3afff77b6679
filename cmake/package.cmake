# The Debian package (./scripts/package): the installed tree under /usr, depending only on the
# runtime libraries. SDL 1.2 is named as sdl12-compat's shim on purpose: SDL_image and
# SDL_mixer depend only on libsdl1.2debian, which the classic SDL 1.2 also provides, and the
# stand-in relies on the way sdl12-compat drives OpenGL windows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Quorvane Lite developers <quorvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turret defence game drawn in glowing vector lines")
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvane Lite is a single-player action game drawn entirely in thin, glowing
vector lines. Your gun turret stands on a bunker at the centre of a dark battlefield;
tanks, stealth tanks, suicide droids, drones, darts and bombers come in waves from all
four sides. Hold them off, earn resources from every wreck and spend them on upgrades
between waves, in a fixed campaign or in an endless onslaught played for the best score.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The versions are those of Debian 12, where the package is built and tested.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl1.2-compat-shim (>= 1.2.60), libsdl-image1.2 (>= 1.2.12), libsdl-mixer1.2 (>= 1.2.12), libtinyxml2.6.2v5 (>= 2.6.2), libgl1, libx11-6, libxext6, libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libc6 (>= 2.36)")
include(CPack)
