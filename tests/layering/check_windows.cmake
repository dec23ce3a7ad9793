# A window only builds widgets and hands its events to the plain code beside it: no file of a
# window reads or writes the data itself. A file is a window's when it declares a window class
# or defines a member of one, whatever its name; a window class is one that stands, through any
# number of classes, on the kit's window (ui::Window), on a dialog or on a main window.
#
#   cmake -DTOP=<source tree> -P check_windows.cmake      fails, naming each window that does
#   cmake -DSELF_TEST=<scratch folder> -P check_windows.cmake
#                                                         fails unless the check finds each
#                                                         road to the data in a small tree
cmake_minimum_required(VERSION 3.25)

# The roads to the data, each a pattern a line of a window may not hold:
#  - a statement run on a database handle: opening a recordset (on a statement or a table), or
#    executing one;
#  - a record edited: a recordset's add, edit, field write, update or cancel (edit and update
#    on a recordset as a value or a reference: a widget's, through its pointer, is a repaint);
#  - a recordset held: one declared, or a start-up recordset (Rs_...) read or written;
#  - a statement handed to a helper of the base (countOf and the like): its text, or the
#    helpers that run the statement they are given.
set(roads
    "(\\.|->)(openRecordset|execute)[ \t]*\\("
    "(\\.|->)(addNew|setField|cancelUpdate)[ \t]*\\("
    "\\.(edit|update)[ \t]*\\("
    "(db::Recordset|(^|[^A-Za-z0-9_])Rs_[A-Za-z0-9_]+)"
    "\"[ \t]*([Ss][Ee][Ll][Ee][Cc][Tt]|[Ii][Nn][Ss][Ee][Rr][Tt]|[Uu][Pp][Dd][Aa][Tt][Ee]|[Dd][Ee][Ll][Ee][Tt][Ee])[ \t*]"
    "(^|[^A-Za-z0-9_])countOf[ \t]*\\(")

# What every window class stands on, by its name without namespace.
set(window_roots Window QDialog QMainWindow)

set(name_rx "[A-Za-z_][A-Za-z0-9_]*")
# A class head with its bases, possibly over several lines: "class Name [final] : bases {".
set(class_head_rx "(class|struct)[ \t\r\n]+${name_rx}[ \t\r\n]*(final[ \t\r\n]*)?:[^:{;][^{;]*\\{")

# The classes the files declare, as "file|Name|Base1,Base2" (bases without namespace or template
# arguments).
function(declared_classes top files out)
  set(found "")
  foreach(f IN LISTS files)
    file(READ "${top}/${f}" content)
    string(REGEX MATCHALL "${class_head_rx}" heads "${content}")
    foreach(head IN LISTS heads)
      string(REGEX REPLACE "^(class|struct)[ \t\r\n]+(${name_rx}).*$" "\\2" name "${head}")
      string(REGEX REPLACE "^[^:]*:[ \t\r\n]*" "" bases "${head}")
      string(REGEX REPLACE "[ \t\r\n]*\\{$" "" bases "${bases}")
      string(REGEX REPLACE "<[^<>]*>" "" bases "${bases}")
      string(REPLACE "," ";" bases "${bases}")
      set(plain "")
      foreach(base IN LISTS bases)
        string(REGEX REPLACE "(public|protected|private|virtual)[ \t\r\n]+" "" base "${base}")
        string(STRIP "${base}" base)
        string(REGEX REPLACE "^.*::" "" base "${base}")
        list(APPEND plain "${base}")
      endforeach()
      list(JOIN plain "," plain)
      list(APPEND found "${f}|${name}|${plain}")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The window classes among the declared ones: the roots' heirs, to a fixed point.
function(window_classes declared out)
  set(windows ${window_roots})
  set(grown TRUE)
  while(grown)
    set(grown FALSE)
    foreach(entry IN LISTS declared)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 1 name)
      list(GET parts 2 bases)
      if(name IN_LIST windows)
        continue()
      endif()
      string(REPLACE "," ";" bases "${bases}")
      foreach(base IN LISTS bases)
        if(base IN_LIST windows)
          list(APPEND windows "${name}")
          set(grown TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} "${windows}" PARENT_SCOPE)
endfunction()

# True when the file `f` declares a window class or defines a member of one (a definition
# starts its line: "Name::member(" or "Type Name::member(").
function(is_window_file top f declared windows out)
  set(result FALSE)
  foreach(entry IN LISTS declared)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 name)
    if(file STREQUAL f AND name IN_LIST windows)
      set(result TRUE)
    endif()
  endforeach()
  if(NOT result)
    file(STRINGS "${top}/${f}" lines REGEX "^[A-Za-z_~].*::~?${name_rx}[ \t]*\\(")
    foreach(line IN LISTS lines)
      string(REGEX MATCHALL "${name_rx}::~?${name_rx}[ \t]*\\(" members "${line}")
      foreach(member IN LISTS members)
        string(REGEX REPLACE "::.*$" "" owner "${member}")
        if(owner IN_LIST windows)
          set(result TRUE)
        endif()
      endforeach()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The window files under `top` that reach the data, as "file:line: text" lines.
function(check_tree top out)
  file(GLOB_RECURSE sources RELATIVE "${top}" LIST_DIRECTORIES false
       "${top}/platform/ui/*" "${top}/common/*" "${top}/inventory/*" "${top}/library/*")
  list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
  declared_classes("${top}" "${sources}" declared)
  window_classes("${declared}" windows)
  set(faults "")
  foreach(f IN LISTS sources)
    if(f MATCHES "^platform/")
      continue()
    endif()
    is_window_file("${top}" "${f}" "${declared}" "${windows}" window)
    if(NOT window)
      continue()
    endif()
    # Lines as a list, every line kept (a semicolon would cut one, an empty one would go).
    file(READ "${top}/${f}" content)
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      foreach(road IN LISTS roads)
        if(line MATCHES "${road}")
          string(STRIP "${line}" text)
          list(APPEND faults "${f}:${n}: ${text}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/run_check.cmake")

# Windows that reach the data, each by one road, and files that do not ("file|text"). A window is known by what
# its files define: a dialog of the kit named otherwise, a main window, a window through a base
# of another file, a dialog of Qt's declared where it runs; a file named "window" that defines
# none is no window.
set(bad
    "inventory/shell/startup_dialogs.cpp|bool A_Perm::validate()\n{\n    Rs = Base.openRecordset(sql)\;\n}"
    "library/shell/main_window.cpp|Form1::Form1(QWidget* parent) : QMainWindow(parent)\n{\n    Base.execute(\"delete\")\;\n}"
    "inventory/register/lignes_window.cpp|void LignesWindow::load()\n{\n    auto rs = db->openRecordset(sql, t)\;\n}"
    "library/lists/chooser.cpp|namespace {\nclass Chooser final\n    : public QDialog {\n    void f() { base.execute(sql)\; }\n}\;\n}"
    "library/loans/loan_conditions.cpp|void F_Cond_Pret::cmdValider()\n{\n    conditions.update()\;\n}"
    "library/loans/cond_fields.cpp|void F_Cond_Pret::write(db::Record& r)\n{\n    r.setField(\"Nbre_jour_P\", days_)\;\n}"
    "library/loans/cond_boxes.cpp|F_Cond_Pret::F_Cond_Pret(QWidget* parent) : ui::Window(parent)\n{\n    text_[0]->setText(globals::Rs_Cond_Pret.text(\"Nbre_jour_P\"))\;\n}"
    "library/stats/numbers.cpp|Fnombres::Fnombres(QWidget* parent) : ui::Window(parent, true)\n{\n    subscribers_ = countOf(kSubscribers)\;\n}"
    "library/stats/monthly_window.cpp|class F_Rapp2 : public ui::Window {\n    void load() { classes_ = readChoices(QStringLiteral(\"select * from Classes\"))\; }\n}\;")
set(good
    "inventory/shell/startup_dialogs.h|class A_Perm : public ui::Window {\npublic:\n    bool validate()\;\n}\;"
    "library/shell/main_window.h|class Form1 : public QMainWindow {\n}\;"
    "common/register_window.h|class RegisterWindow : public ui::Window {\n}\;"
    "inventory/register/lignes_window.h|class LignesWindow : public common::RegisterWindow {\n}\;"
    "inventory/shell/school_year.cpp|bool savePermYear()\n{\n    Rs = Base.openRecordset(sql)\;\n}"
    "inventory/stock/movements.h|class MovementList : public common::Listing<Row> {\n}\;"
    "inventory/stock/movements.cpp|void MovementList::load()\n{\n    rs = yearly().openRecordset(sql)\;\n}"
    "inventory/stock/window_parts.cpp|void parts()\n{\n    base.execute(sql)\;\n}"
    "library/books/c_window.cpp|class C : public ui::Window {\n    // the listing runs openRecordset(sql) for the window\n    void f() { list_.load()\; }\n}\;"
    "library/loans/loan_conditions.h|class F_Cond_Pret : public ui::Window {\n    void cmdValider()\;\n}\;"
    "library/stats/numbers.h|class Fnombres : public ui::Window {\n}\;"
    "library/lists/class_init.cpp|class F_Init : public ui::Window {\n    void f() { if (classesReferencees()) grid_->update()\; }\n}\;"
    "library/base/library_db.cpp|bool saveConditions()\n{\n    Rs_Cond_Pret.edit()\;\n    return countOf(QStringLiteral(\"select count(*) from pret\")) > 0\;\n}")

function(write_file folder file text)
  file(WRITE "${folder}/${file}" "${text}\n")
endfunction()

run_check("windows reaching the data" "no window reads or writes the data"
          "windows reaching the data (move it into their program's base or the plain code beside them)" bad good
          write_file)
