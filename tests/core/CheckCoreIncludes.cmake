# Fails when a header or source file in DIR includes anything but a C++ standard library header or
# a file of DIR itself (named "core/<file>" or "<file>"). Run: cmake -DDIR=<dir> -P <this file>
if(NOT IS_DIRECTORY "${DIR}")
  message(FATAL_ERROR "no directory ${DIR}")
endif()

set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath compare complex concepts condition_variable coroutine
    csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
    exception execution expected filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)

file(GLOB files "${DIR}/*.h" "${DIR}/*.hpp" "${DIR}/*.cpp" "${DIR}/*.cc")
if(NOT files)
  message(FATAL_ERROR "no source files in ${DIR}")
endif()

set(faults "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      list(FIND standard_headers "${CMAKE_MATCH_1}" found)
      if(found EQUAL -1)
        string(APPEND faults "${file}: ${line}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"(core/)?([^\"/]+)\"")
      if(NOT EXISTS "${DIR}/${CMAKE_MATCH_2}")
        string(APPEND faults "${file}: ${line}\n")
      endif()
    else()
      string(APPEND faults "${file}: ${line}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes from outside the standard library and core/:\n${faults}")
endif()
