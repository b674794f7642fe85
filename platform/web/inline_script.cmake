# Makes the single-file page: index.html with the script (which carries the
# WebAssembly module inside it) written into the page, after the scripts that
# the site loads only when they are needed (the GIF writer).
#   cmake -DPAGE=index.html -DSCRIPT=sapperon.js -DEXTRA=gif-writer.js -DOUTPUT=sapperon.html -P inline_script.cmake
file(READ "${PAGE}" page)
set(scripts "")
foreach(file IN LISTS EXTRA SCRIPT)
  file(READ "${file}" script)
  string(FIND "${script}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${file} contains </script and cannot be written into a page")
  endif()
  string(APPEND scripts "<script>\n${script}\n</script>\n")
endforeach()
set(tag "<script src=\"sapperon.js\"></script>")
string(FIND "${page}" "${tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${tag}")
endif()
string(REPLACE "${tag}" "${scripts}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
