# A window only builds widgets and hands its events to the plain code beside it: no file of a
# window (a name holding "window") runs a statement or opens a recordset itself.
#
#   cmake -DTOP=<source tree> -P check_windows.cmake      fails, naming each window that does
#   cmake -DSELF_TEST=<scratch folder> -P check_windows.cmake
#                                                         fails unless the check finds each
#                                                         kind of statement in a small tree
cmake_minimum_required(VERSION 3.25)

# The statements a database handle runs: opening a recordset (on a statement or a table) and
# executing one.
set(statement_calls "(\\.|->)(openRecordset|execute)[ \t]*\\(")

# The window files under `top` that run statements, as "file:line: text" lines.
function(check_tree top out)
  set(faults "")
  file(GLOB_RECURSE files RELATIVE "${top}" LIST_DIRECTORIES false
       "${top}/common/*" "${top}/inventory/*" "${top}/library/*")
  foreach(f IN LISTS files)
    get_filename_component(name "${f}" NAME)
    if(NOT name MATCHES "window[^/]*\\.(h|cpp)$")
      continue()
    endif()
    # Lines as a list, every line kept (a semicolon would cut one, an empty one would go).
    file(READ "${top}/${f}" content)
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "${statement_calls}" AND NOT line MATCHES "^[ \t]*//")
        string(STRIP "${line}" text)
        list(APPEND faults "${f}:${n}: ${text}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/run_check.cmake")

# Windows that run statements, and lines that do not ("file|line").
set(bad
    "inventory/stock/a_window.cpp|    db::Recordset rs = base.openRecordset(sql)\;"
    "library/shell/main_window.cpp|        globals::Base_Principale.execute(QStringLiteral(\"delete\"))\;"
    "common/register_window.cpp|    auto rs = db->openRecordset(sql, db::RecordsetType::Snapshot)\;")
set(good
    "inventory/stock/movements.cpp|    db::Recordset rs = yearly().openRecordset(sql)\;"
    "inventory/stock/b_window.cpp|    // the listing runs openRecordset(sql) for the window"
    "library/books/c_window.cpp|    list_.load()\;")

function(write_body folder file line)
  file(WRITE "${folder}/${file}" "void f()\n{\n${line}\n}\n")
endfunction()

run_check("windows running statements" "no window runs a statement"
          "windows running statements (move them into the plain code beside the window)" bad good write_body)
