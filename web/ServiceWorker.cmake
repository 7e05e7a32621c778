# Writes the site's service worker from its template: the list of every
# other file of the site, and a cache name made of the version and a digest
# of those files' contents. The pictures (each at 1x and 2x) and the icons
# are listed apart, to be cached once fetched rather than on every first
# visit: a screen needs the pictures at its own density only, and the
# icons for installing are fetched by the browser when the page is installed.
# The icon the page links (the tab's) is fetched on every visit, so it is
# cached with the rest. The page itself is listed once, as './'.
#   cmake -DSITE=dir -DVERSION=3.0 -DTEMPLATE=sw.js.in -P ServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
# Not the page's: the screenshot that software centres fetch.
list(FILTER files EXCLUDE REGEX "^screenshots/")
list(SORT files)
file(READ ${SITE}/index.html page)
string(REGEX MATCH "<link rel=\"icon\"[^>]* href=\"([^\"]+)\"" tab_icon "${page}")
set(tab_icon "${CMAKE_MATCH_1}")
set(digests "")
set(list "'./'")
set(later "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(file STREQUAL "index.html")
    # Fetched as './', which the worker keeps under this name too.
    continue()
  endif()
  if((file MATCHES "^[^/]+\\.png$" OR file MATCHES "^icons/") AND NOT file STREQUAL tab_icon)
    if(later)
      string(APPEND later ",\n  ")
    endif()
    string(APPEND later "'./${file}'")
  else()
    string(APPEND list ",\n  './${file}'")
  endif()
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(SUMORA_CACHE "sumora-${VERSION}-${digest}")
set(SUMORA_SITE_FILES "${list}")
set(SUMORA_LATER_FILES "${later}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
