# Makes the service worker from its template: the cache's version from the
# contents of the site's files, and the list of the icons it keeps.
#   cmake -DTEMPLATE=service-worker.js.in -DOUTPUT=service-worker.js
#         -DHASHED=a,b,c -DICONS=icon-48.png,icon-64.png -P service_worker.cmake
string(REPLACE "," ";" hashed "${HASHED}")
string(REPLACE "," ";" icons "${ICONS}")
set(sums "")
foreach(file IN LISTS hashed)
  file(SHA256 "${file}" sum)
  string(APPEND sums "${sum}")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
set(lines "")
foreach(icon IN LISTS icons)
  list(APPEND lines "  '${icon}',")
endforeach()
list(JOIN lines "\n" ICON_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
