# Makes the page's GIF writer from the omggif package: its GifWriter alone (the
# page never reads GIFs), the comment lines inside the code left out, the
# copyright and permission notice kept.
#   cmake -DSOURCE=node_modules/omggif/omggif.js -DOUTPUT=gif-writer.js -P gif_writer.cmake
file(READ "${SOURCE}" text)
string(FIND "${text}" "\"use strict\";" body)
string(FIND "${text}" "function GifReader(" reader)
string(FIND "${text}" "function GifWriter(" writer)
if(body EQUAL -1 OR reader EQUAL -1 OR writer EQUAL -1 OR reader LESS writer)
  message(FATAL_ERROR "${SOURCE} is not the omggif this build knows")
endif()
string(SUBSTRING "${text}" 0 ${body} notice)
math(EXPR length "${reader} - ${body}")
string(SUBSTRING "${text}" ${body} ${length} code)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" code "${code}")
string(REGEX REPLACE "[ \t]+//[^\n]*" "" code "${code}")
string(REGEX REPLACE "\n\n+" "\n" code "${code}")
file(WRITE "${OUTPUT}" "${notice}${code}")
