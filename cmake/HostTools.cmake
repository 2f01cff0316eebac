# A cross build cannot run what it builds: the build-time generators come from a native build of
# the same sources, SORVANE_HOST_TOOLS_DIR (scripts/windows/build.sh makes it), imported under
# the names the custom commands use.
set(SORVANE_HOST_TOOLS_DIR "" CACHE PATH "Native build tree whose generators a cross build runs")
if(NOT IS_DIRECTORY "${SORVANE_HOST_TOOLS_DIR}")
  message(FATAL_ERROR "A cross build needs SORVANE_HOST_TOOLS_DIR: a native build tree with "
                      "sorvane-encipher, sorvane-embed-blob and sorvane-bitmaps built")
endif()
foreach(tool IN ITEMS encipher/sorvane-encipher embedblob/sorvane-embed-blob bitmaps/sorvane-bitmaps)
  get_filename_component(name ${tool} NAME)
  add_executable(${name} IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${SORVANE_HOST_TOOLS_DIR}/tools/${tool})
endforeach()
