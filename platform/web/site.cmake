# cmake -P site.cmake: finishes the web site once the game's program and data are built. It
# copies the page's files, the icons and the how-to-play page's pictures, names the build after
# what it holds (a hash of every file the page loads), and writes that name into the page, so
# that browsers and the service worker tell a new build from the one they keep.
#   -DSITE=DIR         the site (build-web/)
#   -DPAGE=DIR         platform/web/page/
#   -DICONS=DIR        data/icons/hicolor/
#   -DPICTURES=DIR     docs/screenshots/
#   -DMUSIC_NORMAL=F   the music track of the normal display (a file in SITE/Audio/)
#   -DMUSIC_SMALL=F    the small display's track
foreach(var SITE PAGE ICONS PICTURES MUSIC_NORMAL MUSIC_SMALL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "site.cmake needs -D${var}=...")
  endif()
endforeach()

set(copied page.js style.css howto.html)
foreach(name ${copied})
  configure_file(${PAGE}/${name} ${SITE}/${name} COPYONLY)
endforeach()

set(icons)
foreach(size 48 128 192 256 512)
  configure_file(${ICONS}/${size}x${size}/apps/quorvane.png ${SITE}/icons/icon-${size}.png COPYONLY)
  list(APPEND icons icons/icon-${size}.png)
endforeach()

set(pictures)
foreach(name play enemy-viewer upgrade-screen)
  configure_file(${PICTURES}/${name}.png ${SITE}/howto/${name}.png COPYONLY)
  list(APPEND pictures howto/${name}.png)
endforeach()

# The files behind a version: a change in any gives the build a new name.
set(versioned page.js style.css data.js data.data game.js game.wasm)
set(digest "")
foreach(name ${versioned} howto.html ${icons} ${pictures} Audio/${MUSIC_NORMAL} Audio/${MUSIC_SMALL})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "the site lacks ${name}")
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND digest "${hash}")
endforeach()
foreach(template index.html sw.js manifest.webmanifest)
  file(SHA256 ${PAGE}/${template} hash)
  string(APPEND digest "${hash}")
endforeach()
string(SHA256 build "${digest}")
string(SUBSTRING "${build}" 0 12 BUILD)

# The files the service worker keeps when it installs: everything the page starts with.
set(core "\"index.html\"" "\"manifest.webmanifest\"" "\"howto.html\"")
foreach(name ${versioned})
  list(APPEND core "\"${name}?v=${BUILD}\"")
endforeach()
foreach(name ${icons} ${pictures})
  list(APPEND core "\"${name}\"")
endforeach()
list(JOIN core ", " CORE)

configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)
configure_file(${PAGE}/sw.js ${SITE}/sw.js @ONLY)
configure_file(${PAGE}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
file(WRITE ${SITE}/build.txt "${BUILD}\n")
