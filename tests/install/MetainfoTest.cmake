# cmake -DSOURCE=FOLDER -DMETAINFO=FILE -DVERSION=VERSION -P MetainfoTest.cmake: the release notes
# of a small NEWS file become the expected metainfo descriptions (escapes, code, wrapped lines,
# lists with empty lines between their items); the built metainfo FILE has a summary of at most
# 35 characters, as the software centres ask, and its newest release is the project's VERSION.
include(${SOURCE}/dist/ReleaseNotes.cmake)
function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what} is\n${actual}\nnot\n${expected}")
  endif()
endfunction()

set(news ${CMAKE_CURRENT_BINARY_DIR}/metainfo-test-NEWS.md)
file(WRITE ${news} [[
# Notes

Text before the first release.

## 2.0.0 (2027-01-02)

A paragraph over
two lines with <tags> & `a
b`; [a link](x).

- one item
  going on
- two

- three after an empty line

Closing paragraph.
## 1.0.0 (2026-12-01)
- only an item
]])
kerovan_release_notes(${news} NOTES)
file(REMOVE ${news})
expect("the versions" "${NOTES_VERSIONS}" "2.0.0;1.0.0")
expect("2.0.0's date" "${NOTES_2.0.0_DATE}" "2027-01-02")
expect("1.0.0's date" "${NOTES_1.0.0_DATE}" "2026-12-01")
expect("2.0.0's notes" "${NOTES_2.0.0_XML}" [[
<description>
  <p>A paragraph over two lines with &lt;tags&gt; &amp; <code>a b</code>; [a link](x).</p>
  <ul>
    <li>one item going on</li>
    <li>two</li>
    <li>three after an empty line</li>
  </ul>
  <p>Closing paragraph.</p>
</description>
]])
expect("1.0.0's notes" "${NOTES_1.0.0_XML}" [[
<description>
  <ul>
    <li>only an item</li>
  </ul>
</description>
]])

file(READ ${METAINFO} metainfo)
string(REGEX MATCH "<summary>([^<]*)</summary>" summary "${metainfo}")
string(LENGTH "${CMAKE_MATCH_1}" length)
if(length GREATER 35 OR length EQUAL 0)
  message(SEND_ERROR "the summary \"${CMAKE_MATCH_1}\" has ${length} characters, not 1 to 35")
endif()
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${metainfo}")
expect("the newest release in ${METAINFO} (add it to NEWS.md)" "${CMAKE_MATCH_1}" "${VERSION}")
