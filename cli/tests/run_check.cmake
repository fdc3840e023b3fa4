# Runs one kelvra-cli command and checks its exit code and what it prints.
#   -DPROGRAM=<kelvra-cli> -DARGS=<arguments separated by "|"> -DEXPECT_CODE=<n>
#   [-DEXPECT_OUTPUT=<regex on stdout>] [-DEXPECT_ERROR=<regex on stderr>]
#   [-DREJECT_OUTPUT=<regex that stdout must not match>]
#   [-DMAX_WIDTH=<n>: no line of stdout is wider than n characters]
#   [-DREQUIRE_FOLDER=<folder>: the check is skipped while the folder does not exist]
#   [-DEXPECT_FILE=<file> -DEXPECT_FILE_CONTENT=<regex>: the command wrote that file, and it
#    matches]
if(DEFINED REQUIRE_FOLDER AND NOT IS_DIRECTORY "${REQUIRE_FOLDER}")
  message("SKIPPED: ${REQUIRE_FOLDER} does not exist")
  return()
endif()
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${ARGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
set(shown "exit code ${code}\n--- stdout ---\n${out}\n--- stderr ---\n${err}")
if(NOT "${code}" STREQUAL "${EXPECT_CODE}")
  message(FATAL_ERROR "expected exit code ${EXPECT_CODE}, got ${shown}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT out MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "stdout does not match \"${EXPECT_OUTPUT}\": ${shown}")
endif()
if(DEFINED EXPECT_ERROR AND NOT err MATCHES "${EXPECT_ERROR}")
  message(FATAL_ERROR "stderr does not match \"${EXPECT_ERROR}\": ${shown}")
endif()
if(DEFINED REJECT_OUTPUT AND out MATCHES "${REJECT_OUTPUT}")
  message(FATAL_ERROR "stdout matches \"${REJECT_OUTPUT}\" but should not: ${shown}")
endif()
if(DEFINED EXPECT_FILE)
  if(NOT EXISTS "${EXPECT_FILE}")
    message(FATAL_ERROR "no file ${EXPECT_FILE}: ${shown}")
  endif()
  file(READ "${EXPECT_FILE}" written)
  if(NOT written MATCHES "${EXPECT_FILE_CONTENT}")
    message(FATAL_ERROR "${EXPECT_FILE} does not match \"${EXPECT_FILE_CONTENT}\":\n${written}")
  endif()
endif()
if(DEFINED MAX_WIDTH)
  # Characters, not bytes: the degree sign is the one character of more than one byte that the
  # tables print. Semicolons and brackets would upset the list of lines.
  string(REPLACE "°" "d" narrow "${out}")
  string(REPLACE "[" "_" narrow "${narrow}")
  string(REPLACE "]" "_" narrow "${narrow}")
  string(REPLACE ";" "_" narrow "${narrow}")
  string(REPLACE "\n" ";" lines "${narrow}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    if(width GREATER MAX_WIDTH)
      message(FATAL_ERROR "a line of stdout is ${width} characters wide, more than ${MAX_WIDTH}:\n${line}\n${shown}")
    endif()
  endforeach()
endif()
