# cmake -DSOURCE=FOLDER -DNAME=NAME -DOUTPUT=FILE -P Tarball.cmake: makes the release tarball FILE
# (NAME/ and every file of the last commit of the git checkout FOLDER, xz-compressed). The same
# commit gives the same bytes: git archive writes the files in the tree's order, owned by root
# (0/0), dated by the commit, and xz runs with fixed settings in one thread.
execute_process(COMMAND git -C "${SOURCE}" rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                RESULT_VARIABLE status)
file(REAL_PATH "${SOURCE}" source)
if(NOT status EQUAL 0 OR NOT top STREQUAL source)
  message(FATAL_ERROR "cannot make the release tarball: \"${SOURCE}\" is not the top of a git "
                      "checkout, whose last commit it is made from")
endif()
execute_process(COMMAND git -C "${SOURCE}" status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changes)
if(changes)
  message(WARNING "The tarball holds the last commit; the changes not committed are not in it:\n"
                  "${changes}")
endif()

# The user's settings of git and xz must not change the bytes.
unset(ENV{XZ_DEFAULTS})
unset(ENV{XZ_OPT})
set(tar "${OUTPUT}.tar")
execute_process(
  COMMAND git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf -C "${SOURCE}"
          archive --format=tar "--prefix=${NAME}/" -o "${tar}" HEAD
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND xz --format=xz --check=crc64 -6 --threads=1 --stdout "${tar}"
  OUTPUT_FILE "${OUTPUT}.part"
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${tar}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
message(STATUS "Made ${OUTPUT}")
