# Reads NEWS.md, the release notes, for the metainfo's <releases> and the package's changelog.
# A release is a heading "## VERSION (YYYY-MM-DD)", the newest first, followed by paragraphs and
# lists of "- " items (a longer one goes on in lines indented by two spaces), separated by empty
# lines; `text` in backquotes is code. Anything before the first release is not a release's.

# kerovan_release_notes(NEWS OUT): from the file NEWS, OUT_VERSIONS (the newest first), and for
# each version V, OUT_${V}_DATE and OUT_${V}_XML, its notes as the lines of a metainfo
# <description> (its children indented by two spaces), each ending in a line break.
function(kerovan_release_notes news out)
  file(READ "${news}" text)
  # Split into lines, with the characters that CMake's lists treat specially (';' and the square
  # brackets) held as control characters meanwhile.
  string(ASCII 1 semicolon)
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")

  set(versions "")
  set(version "")
  set(block "")  # the paragraph or item being read: "p" or "li"
  set(words "")
  set(in_list FALSE)
  set(xml "")
  # Appends the block being read to the release's XML.
  macro(end_block)
    string(REGEX REPLACE "`([^`]*)`" "<code>\\1</code>" words "${words}")
    if(block STREQUAL "li")
      string(APPEND xml "    <li>${words}</li>\n")
    elseif(block STREQUAL "p")
      string(APPEND xml "  <p>${words}</p>\n")
    endif()
    set(block "")
    set(words "")
  endmacro()
  # Ends the block being read before one of the kind `next` ("p", "li" or "" for none), opening or
  # closing a list where the kind changes; empty lines between items do not end their list.
  macro(start_block next)
    end_block()
    if(in_list AND NOT "${next}" STREQUAL "li")
      string(APPEND xml "  </ul>\n")
      set(in_list FALSE)
    elseif(NOT in_list AND "${next}" STREQUAL "li")
      string(APPEND xml "  <ul>\n")
      set(in_list TRUE)
    endif()
    set(block "${next}")
  endmacro()
  macro(end_release)
    start_block("")
    if(NOT version STREQUAL "")
      set(${out}_${version}_XML "<description>\n${xml}</description>\n" PARENT_SCOPE)
    endif()
    set(xml "")
  endmacro()

  foreach(line IN LISTS lines)
    # The line as XML.
    string(REPLACE "&" "&amp;" line "${line}")
    string(REPLACE "<" "&lt;" line "${line}")
    string(REPLACE ">" "&gt;" line "${line}")
    string(REPLACE "${semicolon}" ";" line "${line}")
    string(REPLACE "${open}" "[" line "${line}")
    string(REPLACE "${close}" "]" line "${line}")
    if(line MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
      set(date "${CMAKE_MATCH_2}")
      set(next_version "${CMAKE_MATCH_1}")
      end_release()
      set(version "${next_version}")
      list(APPEND versions "${version}")
      set(${out}_${version}_DATE "${date}" PARENT_SCOPE)
    elseif(version STREQUAL "")
      # Not a release's line.
    elseif(line STREQUAL "")
      end_block()
    elseif(line MATCHES "^- (.*)$")
      set(item "${CMAKE_MATCH_1}")
      start_block("li")
      set(words "${item}")
    elseif(NOT block STREQUAL "")
      string(STRIP "${line}" line)
      string(APPEND words " ${line}")
    else()
      start_block("p")
      set(words "${line}")
    endif()
  endforeach()
  end_release()
  set(${out}_VERSIONS "${versions}" PARENT_SCOPE)
endfunction()
