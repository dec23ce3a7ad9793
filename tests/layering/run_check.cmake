# What the tree checks share: run over the source tree (-DTOP) or over a small tree made of
# cases (-DSELF_TEST), with the including script's `check_tree(top out)` giving its faults as
# "file:line: text" lines.
#
#   run_check(<what the check finds> <message when the tree is clean> <heading of the faults>
#             <bad cases list> <good cases list> <writer>)
#
# A case is "file|text"; `<writer>(folder file text)` writes it. With SELF_TEST, the check
# must name each bad file and nothing else.
macro(run_check finds clean heading bad good writer)
  if(DEFINED SELF_TEST)
    file(REMOVE_RECURSE "${SELF_TEST}")
    foreach(entry IN LISTS ${bad} ${good})
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 file)
      list(GET parts 1 text)
      cmake_language(CALL ${writer} "${SELF_TEST}" "${file}" "${text}")
    endforeach()
    check_tree("${SELF_TEST}" faults)
    list(LENGTH ${bad} expected)
    list(LENGTH faults found)
    foreach(entry IN LISTS ${bad})
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 file)
      list(FILTER faults EXCLUDE REGEX "^${file}:")
    endforeach()
    list(LENGTH faults others)
    if(NOT found EQUAL expected OR NOT others EQUAL 0)
      message(FATAL_ERROR "the check found ${found} ${finds} of ${expected}; others reported: ${faults}")
    endif()
    file(REMOVE_RECURSE "${SELF_TEST}")
    message(STATUS "the check finds each of its cases")
  elseif(DEFINED TOP)
    check_tree("${TOP}" faults)
    if(faults)
      list(JOIN faults "\n  " text)
      message(FATAL_ERROR "${heading}:\n  ${text}")
    endif()
    message(STATUS "${clean}")
  else()
    message(FATAL_ERROR "give -DTOP=<source tree> or -DSELF_TEST=<scratch folder>")
  endif()
endmacro()
