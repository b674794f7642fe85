# Run by cpack on the installed files before it packs them: a placeholder, or
# terms other than the game's licence, stop the package.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(NOT staged)
  message(FATAL_ERROR "no staged files in '${CPACK_TEMPORARY_INSTALL_DIRECTORY}' to check")
endif()
# The compressed files (the manual page, the changelog) are read as the build
# left them before compressing them.
list(FILTER staged EXCLUDE REGEX "\\.gz$")
foreach(path IN LISTS staged CPACK_SAPPERON_UNCOMPRESSED_FILES)
  foreach(placeholder "example\\.(org|com|net)" "org\\.example\\." "All rights[ ]reserved" "LicenseRef-")
    file(STRINGS "${path}" found REGEX "${placeholder}" LIMIT_COUNT 1)
    if(found)
      message(FATAL_ERROR "${path} holds a placeholder (${placeholder}): ${found}")
    endif()
  endforeach()
endforeach()
