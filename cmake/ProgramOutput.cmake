# Writes what a program just built prints for one option into a file, at build time (manual
# pages from --man, the bash completion from --bash-completion). A name ending in .gz is
# compressed as Debian wants manual pages: gzip -9, without a name or time stamp.
#   cmake -DPROGRAM=... -DARGUMENT=... -DOUTPUT=... -P ProgramOutput.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
# A sanitizer build reports leaks at exit; they are no concern of these outputs.
set(ENV{ASAN_OPTIONS} detect_leaks=0)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
execute_process(COMMAND "${PROGRAM}" "${ARGUMENT}" OUTPUT_FILE "${plain}.tmp"
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} failed (${result}): ${errors}")
endif()
file(RENAME "${plain}.tmp" "${plain}")
if(NOT plain STREQUAL OUTPUT)
  execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${plain} failed")
  endif()
endif()
