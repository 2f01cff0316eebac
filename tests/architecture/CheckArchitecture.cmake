# cmake -DSOURCE_DIR=... -DDSP_LINKS=a,b -DENGINE_LINKS=c,d -P CheckArchitecture.cmake
# Fails with every breach listed: an #include across a forbidden boundary, or a library linked
# into the engine that is not one of the few it may stand on.
cmake_minimum_required(VERSION 3.25)
set(breaches "")
string(REPLACE "," ";" DSP_LINKS "${DSP_LINKS}")
string(REPLACE "," ";" ENGINE_LINKS "${ENGINE_LINKS}")

# Every include under `dir` whose path has one of the `forbidden` folders as a segment.
function(check_includes dir forbidden)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.hpp"
       "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.in")
  if(NOT files)
    list(APPEND breaches "no sources found under ${dir}/")
  endif()
  list(JOIN forbidden "|" alternatives)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "(^|/)(${alternatives})/")
          list(APPEND breaches "${name} includes ${path}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(breaches "${breaches}" PARENT_SCOPE)
endfunction()

check_includes(dsp "engine;plugin;platform;uidesc")
check_includes(engine/declick "plugin;platform;uidesc")
check_includes(engine "platform")

# What the engine may link: the library, the parameter store and the records it is built on.
function(check_links what links allowed)
  foreach(lib IN LISTS links)
    if(NOT lib IN_LIST allowed)
      list(APPEND breaches "${what} links ${lib}")
    endif()
  endforeach()
  set(breaches "${breaches}" PARENT_SCOPE)
endfunction()

check_links(standardLib "${DSP_LINKS}" "")
check_links(engine "${ENGINE_LINKS}" "standardLib;paramstore;uidesc_records")
if(NOT "standardLib" IN_LIST ENGINE_LINKS)
  list(APPEND breaches "the engine's link list did not reach this test")
endif()

if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "architecture rules broken:\n  ${text}")
endif()
message(STATUS "architecture rules hold")
