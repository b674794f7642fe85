# Makes the single-file page: index.html with the script (which carries the
# WebAssembly module inside it) written into the page.
#   cmake -DPAGE=index.html -DSCRIPT=sapperon.js -DOUTPUT=sapperon.html -P inline_script.cmake
file(READ "${PAGE}" page)
file(READ "${SCRIPT}" script)
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} contains </script and cannot be written into a page")
endif()
set(tag "<script src=\"sapperon.js\"></script>")
string(FIND "${page}" "${tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${tag}")
endif()
string(REPLACE "${tag}" "<script>\n${script}\n</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
