# A window only builds widgets and hands its events to the plain code beside it: no window reads
# or writes the data itself, it reaches its data only through its program's base. The check reads
# the compiled code: the symbols an object of a window leaves for others to define (nm) may name
# no data call of the database layer and no helper that runs a statement or reads a table it is
# handed, however the source spells the call (through std::invoke, a pointer, an alias, a call
# split over lines, a statement written with tabs).
#
# An object is a window's when its source file is a window's, or when it defines a member of a
# window class itself (code brought in from a .inl or any other file it includes). A file is a
# window's when it declares a window class or defines a member of one, whatever its name or kind
# (.h, .cpp, .inl); a window class is one that stands, through any number of classes and aliases,
# on the kit's window (ui::Window), on a dialog or on a main window.
#
#   cmake -DTOP=<source tree> -DOBJECTS=<list> -DNM=<nm> -P check_windows.cmake
#       fails, naming each window object and the data call it makes
#   cmake -DTOP=<source tree> -DCASES=<case tree> -DOBJECTS=<list> -DNM=<nm> -P check_windows.cmake
#       the check on small compiled cases: fails unless it names exactly the objects whose source
#       begins with "// caught:" (the others begin with "// clean:")
#
# <list> is a file of lines "<source folder of the target>|<object file>".
cmake_minimum_required(VERSION 3.25)

# The data calls, as the demangled names of the symbols (each a pattern of its start):
#  - statements and changes of structure on a database handle, and handles opened;
#  - a recordset in any use (held, read, moved, edited), records added, edited or deleted;
#  - transactions, through the scoped guard or the workspace;
#  - the start-up recordsets of the programs;
#  - the helpers that run a statement or read a table they are handed: counts, choices, names,
#    the keyed lists' and the listings' statements, the class lists.
set(data_calls
    "db::Database::(execute|openRecordset|createTable|appendField)\\("
    "db::Workspace::(openDatabase|createDatabase|beginTrans|commitTrans|rollback)\\("
    "db::Recordset::"
    "db::Transaction::"
    "globals::Rs_"
    "common::countOf\\("
    "common::ListingBase::(fill|adopt)\\(common::Statement const&"
    "keyed::List::load\\("
    "reports::readChoices\\("
    "reports::nameOf\\("
    "reports::Names::read\\("
    "lib::ClassChoices::read\\(")

# What every window class stands on, by its name without namespace.
set(window_roots Window QDialog QMainWindow)

set(name_rx "[A-Za-z_][A-Za-z0-9_]*")
# A class head with its bases, possibly over several lines: "class Name [final] : bases {".
set(class_head_rx "(class|struct)[ \t\r\n]+${name_rx}[ \t\r\n]*(final[ \t\r\n]*)?:[^:{;][^{;]*\\{")
# An alias of a type, without its semicolon (which would cut a list): "using Name = Type;", its
# name first, or "typedef Type Name;", its type first.
set(using_rx "using[ \t\r\n]+(${name_rx})[ \t\r\n]*=([^;=]+)")
set(typedef_rx "typedef[ \t\r\n]+([^;(){}]+)[ \t\r\n]+(${name_rx})")

# The sources of a tree whose classes count: the kit and both programs.
function(sources_of top out)
  file(GLOB_RECURSE found RELATIVE "${top}" LIST_DIRECTORIES false
       "${top}/platform/ui/*" "${top}/common/*" "${top}/inventory/*" "${top}/library/*")
  list(FILTER found INCLUDE REGEX "\\.(h|cpp|inl)$")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A type as a base: without namespace, template arguments or access.
function(plain_type text out)
  string(REGEX REPLACE "<[^<>]*>" "" text "${text}")
  string(REGEX REPLACE "(public|protected|private|virtual|const|struct|class)[ \t\r\n]+" "" text "${text}")
  string(STRIP "${text}" text)
  string(REGEX REPLACE "^.*::" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The classes and aliases the file at `path` declares, as "path|Name|Base1,Base2" (an alias has
# its type as its one base).
function(declared_in path out)
  file(READ "${path}" content)
  set(found "")
  string(REGEX MATCHALL "${class_head_rx}" heads "${content}")
  foreach(head IN LISTS heads)
    string(REGEX REPLACE "^(class|struct)[ \t\r\n]+(${name_rx}).*$" "\\2" name "${head}")
    string(REGEX REPLACE "^[^:]*:[ \t\r\n]*" "" bases "${head}")
    string(REGEX REPLACE "[ \t\r\n]*\\{$" "" bases "${bases}")
    string(REGEX REPLACE "<[^<>]*>" "" bases "${bases}")
    string(REPLACE "," ";" bases "${bases}")
    set(plain "")
    foreach(base IN LISTS bases)
      plain_type("${base}" base)
      list(APPEND plain "${base}")
    endforeach()
    list(JOIN plain "," plain)
    list(APPEND found "${path}|${name}|${plain}")
  endforeach()
  foreach(form IN ITEMS using typedef)
    string(REGEX MATCHALL "${${form}_rx}" aliases "${content}")
    foreach(alias IN LISTS aliases)
      string(REGEX MATCH "^${${form}_rx}$" alias "${alias}")
      if(form STREQUAL "using")
        plain_type("${CMAKE_MATCH_2}" type)
        list(APPEND found "${path}|${CMAKE_MATCH_1}|${type}")
      else()
        plain_type("${CMAKE_MATCH_1}" type)
        list(APPEND found "${path}|${CMAKE_MATCH_2}|${type}")
      endif()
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

# True when the file at `path` declares a window class or defines a member of one (a definition
# starts its line: "Name::member(" or "Type Name::member(").
function(is_window_file path declared windows out)
  set(result FALSE)
  foreach(entry IN LISTS declared)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 name)
    if(file STREQUAL path AND name IN_LIST windows)
      set(result TRUE)
    endif()
  endforeach()
  if(NOT result)
    file(STRINGS "${path}" lines REGEX "^[A-Za-z_~].*::~?${name_rx}[ \t]*\\(")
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

# The window objects of the list that make data calls, as "name: symbol" lines; `sources` are
# the full paths of the window files; `names` the window classes our code defines members of.
# One nm over every object, its lines sifted by grep: the symbols are many, the lines that
# matter few.
function(data_calls_of list sources names out)
  file(STRINGS "${list}" entries)
  set(objects "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 object)
    list(APPEND objects "${object}")
    # The source the object was compiled from, as the build names the object after it.
    string(REGEX REPLACE "^.*/CMakeFiles/[^/]+\\.dir/(.*)\\.o$" "\\1" relative "${object}")
    cmake_path(SET "source_of_${object}" NORMALIZE "${folder}/${relative}")
  endforeach()
  list(JOIN names "|" alternatives)
  list(JOIN data_calls "|" calls)
  # A member defined here, in the code of this object (T/t: not an inline member of a header that
  # every file showing the window compiles), or a data call left for others to define.
  set(wanted "^[^:]+:([0-9a-fA-F]+ [Tt] ((\\(anonymous namespace\\)|${name_rx})::)*(${alternatives})::| +U (${calls}))")
  execute_process(COMMAND "${NM}" -C -A ${objects} COMMAND grep -E "${wanted}"
                  OUTPUT_VARIABLE lines RESULTS_VARIABLE results)
  list(GET results 0 failed)
  if(failed)
    message(FATAL_ERROR "nm cannot read the objects (build the programs first)")
  endif()
  string(REGEX REPLACE "\n$" "" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  # The window objects by what they define, then the calls of those and of the window files.
  set(windows "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^:]+: +U ")
      string(REGEX REPLACE ":.*$" "" object "${line}")
      list(APPEND windows "${object}")
    endif()
  endforeach()
  set(faults "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^:]+): +U (.*)$")
      set(source "${source_of_${CMAKE_MATCH_1}}")
      if(CMAKE_MATCH_1 IN_LIST windows OR source IN_LIST sources)
        shown_name("${source}" shown)
        list(APPEND faults "${shown}: ${CMAKE_MATCH_2}")
      endif()
    endif()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

# A source as the faults name it: within the case tree, else within the source tree.
function(shown_name source out)
  foreach(top IN ITEMS "${CASES}" "${TOP}")
    string(FIND "${source}" "${top}/" at)
    if(NOT top STREQUAL "" AND at EQUAL 0)
      file(RELATIVE_PATH source "${top}" "${source}")
      break()
    endif()
  endforeach()
  set(${out} "${source}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED TOP OR NOT DEFINED OBJECTS OR NOT DEFINED NM OR (DEFINED CASES AND NOT IS_DIRECTORY "${CASES}"))
  message(FATAL_ERROR "give -DTOP=<source tree> -DOBJECTS=<object list> -DNM=<nm> [-DCASES=<case tree>]")
endif()

# The classes of the tree (and of the cases), and the window files among their sources.
set(declared "")
set(files "")
foreach(top IN ITEMS "${TOP}" "${CASES}")
  if(top STREQUAL "")
    continue()
  endif()
  sources_of("${top}" sources)
  foreach(f IN LISTS sources)
    declared_in("${top}/${f}" found)
    list(APPEND declared ${found})
    if(NOT f MATCHES "^platform/")
      list(APPEND files "${top}/${f}")
    endif()
  endforeach()
endforeach()
window_classes("${declared}" windows)
set(window_files "")
foreach(f IN LISTS files)
  is_window_file("${f}" "${declared}" "${windows}" window)
  if(window)
    list(APPEND window_files "${f}")
  endif()
endforeach()
set(ours ${windows})
list(REMOVE_ITEM ours ${window_roots})
list(REMOVE_DUPLICATES ours)

data_calls_of("${OBJECTS}" "${window_files}" "${ours}" faults)

if("${CASES}" STREQUAL "")
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "windows reaching the data (move it into their program's base or the plain code beside "
                        "them):\n  ${text}")
  endif()
  message(STATUS "no window reads or writes the data")
  return()
endif()

# The cases: each "caught" one named, no "clean" one.
file(GLOB_RECURSE cases RELATIVE "${CASES}" LIST_DIRECTORIES false "${CASES}/*.cpp")
set(wrong "")
foreach(c IN LISTS cases)
  file(STRINGS "${CASES}/${c}" first LIMIT_COUNT 1)
  set(named FALSE)
  foreach(fault IN LISTS faults)
    string(FIND "${fault}" "${c}: " at)
    if(at EQUAL 0)
      set(named TRUE)
    endif()
  endforeach()
  if(first MATCHES "^// caught:" AND NOT named)
    list(APPEND wrong "${c} is not caught")
  elseif(first MATCHES "^// clean:" AND named)
    list(APPEND wrong "${c} is caught")
  elseif(NOT first MATCHES "^// (caught|clean):")
    list(APPEND wrong "${c} says neither \"// caught:\" nor \"// clean:\"")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " text)
  list(JOIN faults "\n  " found)
  message(FATAL_ERROR "the check misjudges its cases:\n  ${text}\nit found:\n  ${found}")
endif()
message(STATUS "the check finds each road to the data in its cases, and nothing in the others")
