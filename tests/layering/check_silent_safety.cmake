# The safety of the database files asks nothing and says nothing itself: it returns what it did,
# and each program's teller says it under the program's title. The check reads the compiled
# code: no object of common/file_safety leaves a call of the kit's message box for others to
# define (nm), however the source spells it. Its progress bar, which only shows where a long
# work is, is allowed.
#
#   cmake -DOBJECTS=<list> -DNM=<nm> -P check_silent_safety.cmake
#       fails, naming each object and the call it makes
#   cmake -DOBJECTS=<list> -DNM=<nm> -DSELF_TEST=ON -P check_silent_safety.cmake
#       the check on small compiled cases: fails unless it names every one of them
#
# <list> is a file of lines "<source folder of the target>|<object file>".
cmake_minimum_required(VERSION 3.25)

set(speaking_calls "ui::message\\(" "ui::MessageInterceptor")

file(STRINGS "${OBJECTS}" lines)
set(caught "")
set(clean "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[^|]*\\|" "" object "${line}")
  if(object STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND "${NM}" -C -u "${object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm could not read ${object}")
  endif()
  set(found "")
  foreach(call IN LISTS speaking_calls)
    string(REGEX MATCH "${call}[^\n]*" hit "${symbols}")
    if(hit)
      string(APPEND found " ${hit};")
    endif()
  endforeach()
  if(found)
    list(APPEND caught "${object}:${found}")
  else()
    list(APPEND clean "${object}")
  endif()
endforeach()

if(SELF_TEST)
  if(clean)
    list(JOIN clean "\n  " shown)
    message(FATAL_ERROR "the check missed a message box called in:\n  ${shown}")
  endif()
elseif(caught)
  list(JOIN caught "\n  " shown)
  message(FATAL_ERROR "the safety code calls the message box itself (return what it did instead):\n  ${shown}")
endif()
