cmake_minimum_required(VERSION 3.25)
# Checks the includes of one library's sources against the layer table of CMakeLists.txt.
# Run by the build as `cmake -DCONFIG=FILE -P check_includes.cmake`; FILE sets:
#   LIBRARY   the library's name, for the messages
#   FILES     its sources and headers (;-separated)
#   ROOT      the source tree
#   OWN       the folders the library is made of
#   ALLOWED   the project folders it may include besides its own (everything below it)
#   BACKENDS  the back-end packages it wraps
#   PATTERNS  NAME=REGEX pairs, one per back-end package, matching that package's headers
#   STAMP     the file to touch when every include is allowed
include("${CONFIG}")
set(problems "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH shown "${ROOT}" "${file}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "^(engine|game)/([a-z_]+)/")
      set(folder "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    elseif(header MATCHES "^(app|bench|tests)/")
      set(folder "${CMAKE_MATCH_1}")
    else()
      set(folder "")
    endif()
    if(folder AND NOT folder IN_LIST OWN AND NOT folder IN_LIST ALLOWED)
      string(APPEND problems
        "${shown}: includes \"${header}\", but ${LIBRARY} sits below ${folder} in the layer table of CMakeLists.txt\n")
    endif()
    foreach(pair IN LISTS PATTERNS)
      string(REGEX REPLACE "=.*" "" package "${pair}")
      string(REGEX REPLACE "^[^=]*=" "" pattern "${pair}")
      if(header MATCHES "${pattern}" AND NOT package IN_LIST BACKENDS)
        string(APPEND problems
          "${shown}: includes <${header}>, a header of the back-end ${package}, which ${LIBRARY} does not wrap (see the layer table of CMakeLists.txt)\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  # NOTICE prints the lines as they are (errors are re-wrapped), one include a line.
  message(NOTICE "${problems}")
  message(FATAL_ERROR "Layering check of ${LIBRARY} failed (the includes above).")
endif()
file(TOUCH "${STAMP}")
