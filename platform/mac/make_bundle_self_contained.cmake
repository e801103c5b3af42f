# Makes "Orvane Ploverly.app" start on a Mac without Homebrew, then signs it. Run by the build after
# the bundle is complete (cmake -P, on the Mac only):
#   -DBUNDLE=<path to the .app> -DEXECUTABLE=<path to Contents/MacOS/...>
#   -DSIGNING_IDENTITY=<"-" for ad hoc, or "Developer ID Application: NAME (TEAMID)">
#
# Every library the executable loads, directly or through another, that is not the system's
# (/usr/lib, /System/Library) is copied into Contents/Frameworks under its own file name; its id
# becomes @rpath/NAME and every reference to it is rewritten to match. The executable finds them
# through its one run path, @executable_path/../Frameworks, the copies through theirs, @loader_path
# (the build's run paths are dropped). Then the
# copies and the bundle are signed, inside out, as Apple asks of nested code: install_name_tool
# breaks a signature, and on Apple silicon unsigned code does not run at all. Last, the result is
# checked: `otool -L` of every binary names only system libraries and @rpath, and the signature
# verifies. Run again after a rebuild, it finds its own copies and changes nothing twice.
cmake_minimum_required(VERSION 3.25)

foreach(required BUNDLE EXECUTABLE SIGNING_IDENTITY)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "make_bundle_self_contained: -D${required}=... is missing")
  endif()
endforeach()
set(frameworks "${BUNDLE}/Contents/Frameworks")
file(MAKE_DIRECTORY "${frameworks}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "make_bundle_self_contained: ${command} failed:\n${output}${errors}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(is_system_library name result)
  if(name MATCHES "^/usr/lib/" OR name MATCHES "^/System/Library/")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The libraries `binary` names (otool -L), without its own id (a library's first line).
function(linked_libraries binary result)
  run(otool -D "${binary}")
  string(REPLACE "\n" ";" id_lines "${run_output}")
  set(own_id "")
  list(LENGTH id_lines id_line_count)
  if(id_line_count GREATER 1)
    list(GET id_lines 1 own_id)  # the line after "<binary>:"
    string(STRIP "${own_id}" own_id)
  endif()
  run(otool -L "${binary}")
  string(REPLACE "\n" ";" lines "${run_output}")
  list(POP_FRONT lines)  # "<binary>:"
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]+(.+) \\(compatibility version")
      if(NOT CMAKE_MATCH_1 STREQUAL own_id)
        list(APPEND names "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

# The run paths of `binary` (its LC_RPATH commands), with @loader_path made the folder of `origin`,
# where the binary was linked to be loaded from.
function(run_paths binary origin result)
  run(otool -l "${binary}")
  string(REGEX MATCHALL "cmd LC_RPATH[^\n]*\n[^\n]*\n[ \t]*path ([^\n(]+)" commands "${run_output}")
  get_filename_component(origin_folder "${origin}" DIRECTORY)
  set(paths)
  foreach(command IN LISTS commands)
    string(REGEX REPLACE ".*path ([^\n(]+)" "\\1" path "${command}")
    string(STRIP "${path}" path)
    string(REPLACE "@loader_path" "${origin_folder}" path "${path}")
    list(APPEND paths "${path}")
  endforeach()
  set(${result} "${paths}" PARENT_SCOPE)
endfunction()

# The file that `name`, as `binary` (linked from `origin`) refers to it, is on this Mac; empty if
# it is already one of our copies or cannot be found.
function(library_file name binary origin result)
  set(${result} "" PARENT_SCOPE)
  get_filename_component(origin_folder "${origin}" DIRECTORY)
  if(name MATCHES "^@rpath/(.+)")
    set(tail "${CMAKE_MATCH_1}")
    if(EXISTS "${frameworks}/${tail}")
      return()
    endif()
    run_paths("${binary}" "${origin}" candidates)
    foreach(folder IN LISTS candidates)
      if(EXISTS "${folder}/${tail}")
        set(${result} "${folder}/${tail}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
    message(FATAL_ERROR "make_bundle_self_contained: ${binary} needs ${name}, found in none of: ${candidates}")
  elseif(name MATCHES "^@loader_path/(.+)")
    set(${result} "${origin_folder}/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(name MATCHES "^@executable_path/")
    message(FATAL_ERROR "make_bundle_self_contained: ${binary} needs ${name}, relative to another executable")
  else()
    set(${result} "${name}" PARENT_SCOPE)
  endif()
endfunction()

# Leaves `binary` the one run path `path`. A run path of the build, such as Homebrew's lib folder,
# would have the bundle load Homebrew's copy wherever one is installed, and a Developer ID app
# refuses a library signed by another.
function(keep_only_run_path binary path)
  run(otool -l "${binary}")
  string(REGEX MATCHALL "cmd LC_RPATH[^\n]*\n[^\n]*\n[ \t]*path ([^\n(]+)" commands "${run_output}")
  set(found FALSE)
  foreach(command IN LISTS commands)
    string(REGEX REPLACE ".*path ([^\n(]+)" "\\1" existing "${command}")
    string(STRIP "${existing}" existing)
    if(existing STREQUAL path)
      set(found TRUE)
    else()
      run(install_name_tool -delete_rpath "${existing}" "${binary}")
    endif()
  endforeach()
  if(NOT found)
    run(install_name_tool -add_rpath "${path}" "${binary}")
  endif()
endfunction()

# Walks the libraries breadth first from the executable. Each entry of `pending` is a binary in the
# bundle; `origins` holds, at the same index, the file it was copied from.
set(pending "${EXECUTABLE}")
set(origins "${EXECUTABLE}")
set(copied)
while(pending)
  list(POP_FRONT pending binary)
  list(POP_FRONT origins origin)
  linked_libraries("${binary}" names)
  foreach(name IN LISTS names)
    is_system_library("${name}" system)
    if(system)
      continue()
    endif()
    library_file("${name}" "${binary}" "${origin}" source)
    get_filename_component(file_name "${name}" NAME)
    set(copy "${frameworks}/${file_name}")
    if(source AND NOT file_name IN_LIST copied)
      if(NOT EXISTS "${source}")
        message(FATAL_ERROR "make_bundle_self_contained: ${binary} needs ${name}, which is not at ${source}")
      endif()
      file(REAL_PATH "${source}" real_source)
      file(COPY_FILE "${real_source}" "${copy}")
      file(CHMOD "${copy}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
      run(install_name_tool -id "@rpath/${file_name}" "${copy}")
      list(APPEND copied "${file_name}")
      list(APPEND pending "${copy}")
      list(APPEND origins "${real_source}")
    endif()
    if(NOT name STREQUAL "@rpath/${file_name}")
      run(install_name_tool -change "${name}" "@rpath/${file_name}" "${binary}")
    endif()
  endforeach()
endwhile()
# Only now: the walk read the original run paths to find what @rpath names.
keep_only_run_path("${EXECUTABLE}" "@executable_path/../Frameworks")
file(GLOB libraries "${frameworks}/*.dylib")
foreach(library IN LISTS libraries)
  keep_only_run_path("${library}" "@loader_path")
endforeach()

# A Developer ID signature is made for notarisation: the hardened runtime and a secure timestamp.
set(signing_options --force --sign "${SIGNING_IDENTITY}")
if(NOT SIGNING_IDENTITY STREQUAL "-")
  list(APPEND signing_options --options runtime --timestamp)
endif()
foreach(library IN LISTS libraries)
  run(codesign ${signing_options} "${library}")
endforeach()
run(codesign ${signing_options} "${BUNDLE}")

# The check: nothing outside the system and the bundle is loaded, and the signature holds.
set(strays)
foreach(binary IN LISTS EXECUTABLE libraries)
  linked_libraries("${binary}" names)
  foreach(name IN LISTS names)
    is_system_library("${name}" system)
    if(NOT system AND NOT name MATCHES "^@rpath/")
      list(APPEND strays "${binary}: ${name}")
    endif()
  endforeach()
endforeach()
if(strays)
  list(JOIN strays "\n  " listed)
  message(FATAL_ERROR "make_bundle_self_contained: libraries from outside the bundle remain:\n  ${listed}")
endif()
run(codesign --verify --deep --strict "${BUNDLE}")
list(LENGTH copied count)
message(STATUS "The bundle holds its ${count} libraries and is signed (${SIGNING_IDENTITY})")
