# The layers include downwards only: platform/ knows nothing of common/ or the programs, common/
# knows no program, and neither program includes the other. Inside common/ each job folder stands
# only on those before it in `common_parts` (the order its libraries link in): the safety of the
# database files and the texts know no window design. Inside a program the shell stands above
# the windows: no file of another folder of the program includes it.
#
#   cmake -DTOP=<source tree> -P check_layers.cmake      fails, naming each forbidden include
#   cmake -DSELF_TEST=<scratch folder> -P check_layers.cmake
#                                                        fails unless the check finds every kind
#                                                        of forbidden include in a small tree
cmake_minimum_required(VERSION 3.25)

function(layer_of path out)
  if(path MATCHES "^platform/")
    set(${out} platform PARENT_SCOPE)
  elseif(path MATCHES "^common/")
    set(${out} common PARENT_SCOPE)
  elseif(path MATCHES "^inventory/")
    set(${out} inventory PARENT_SCOPE)
  elseif(path MATCHES "^library/")
    set(${out} library PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The job folders of common/, lowest first.
set(common_parts state texts file_safety base window_designs)

# The rank of the job folder of common/ that holds `path` in `common_parts`; -1 outside them.
function(common_rank path out)
  set(rank -1)
  if(path MATCHES "^common/([^/]+)/")
    list(FIND common_parts "${CMAKE_MATCH_1}" rank)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# True when a file of layer `from` may not include a file of layer `to`.
function(forbidden from to out)
  set(result FALSE)
  if(from STREQUAL "platform" AND to MATCHES "^(common|inventory|library)$")
    set(result TRUE)
  elseif(from STREQUAL "common" AND to MATCHES "^(inventory|library)$")
    set(result TRUE)
  elseif(from STREQUAL "inventory" AND to STREQUAL "library")
    set(result TRUE)
  elseif(from STREQUAL "library" AND to STREQUAL "inventory")
    set(result TRUE)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The forbidden includes of the tree under `top`, as "file: included" lines.
function(check_tree top out)
  set(faults "")
  file(GLOB_RECURSE files RELATIVE "${top}" LIST_DIRECTORIES false
       "${top}/platform/*" "${top}/common/*" "${top}/inventory/*" "${top}/library/*")
  foreach(f IN LISTS files)
    if(NOT f MATCHES "\\.(h|hh|hpp|c|cc|cpp|cxx)$")
      continue()
    endif()
    layer_of("${f}" from)
    file(STRINGS "${top}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    get_filename_component(dir "${f}" DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" inc "${line}")
      # A name beside the file, or one that climbs out of its folder, is taken from the file's
      # folder; any other from the top of the tree, as the include path gives it.
      if(inc MATCHES "(^|/)\\.\\./" OR EXISTS "${top}/${dir}/${inc}")
        cmake_path(SET target NORMALIZE "${dir}/${inc}")
      else()
        cmake_path(SET target NORMALIZE "${inc}")
      endif()
      layer_of("${target}" to)
      forbidden("${from}" "${to}" crosses)
      common_rank("${f}" from_rank)
      common_rank("${target}" to_rank)
      if(from_rank GREATER_EQUAL 0 AND to_rank GREATER from_rank)
        set(crosses TRUE)
      endif()
      if(f MATCHES "^(inventory|library)/([^/]+)/")
        set(program "${CMAKE_MATCH_1}")
        if(NOT CMAKE_MATCH_2 STREQUAL "shell" AND target MATCHES "^${program}/shell/")
          set(crosses TRUE)
        endif()
      endif()
      if(crosses)
        list(APPEND faults "${f}: ${inc}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/run_check.cmake")

# Each kind of forbidden include, and includes that are allowed ("file|include"; an empty
# include makes a header that includes nothing).
set(bad
    "platform/db/a.h|common/state/globals.h"
    "platform/ui/b.cpp|inventory/shell/main_window.h"
    "platform/os/c.cpp|../../library/shell/startup.h"
    "common/base/d.cpp|library/shell/handover.h"
    "common/window_designs/e.h|<inventory/shell/handover.h>"
    "common/file_safety/j.cpp|common/window_designs/print.h"
    "common/file_safety/k.h|../window_designs/register_base.h"
    "common/texts/l.cpp|common/window_designs/keyed_list.h"
    "common/texts/m.h|<common/window_designs/date_box.h>"
    "common/state/n.h|common/texts/words.h"
    "common/texts/o.cpp|common/file_safety/journal.h"
    "common/file_safety/p.cpp|common/base/settings.h"
    "common/base/q.cpp|common/window_designs/letterhead.h"
    "inventory/shell/f.cpp|library/shell/archive_window.h"
    "library/shell/g.cpp|../../inventory/shell/maintenance.h"
    "inventory/stock/h.cpp|inventory/shell/actions.h"
    "library/books/i.h|../shell/startup.h")
set(good
    "common/base/ok.cpp|platform/db/db.h"
    "common/window_designs/ok.cpp|common/file_safety/journal.h"
    "common/window_designs/ok2.cpp|common/window_designs/keyed_list.h"
    "common/base/ok2.cpp|../file_safety/replace_files.h"
    "common/file_safety/ok.cpp|common/texts/messages.h"
    "common/texts/ok.cpp|common/state/globals.h"
    "inventory/shell/ok.cpp|common/state/globals.h"
    "inventory/shell/ok2.cpp|ok.h"
    "library/shell/ok.cpp|platform/ui/ui.h"
    "library/shell/ok2.cpp|library/base/library_db.h"
    "library/books/ok.cpp|library/base/fiche_window.h"
    "inventory/main.cpp|inventory/shell/startup.h"
    "platform/ui/ok.cpp|<QString>"
    "inventory/shell/ok.h|")

function(write_include folder file inc)
  if(inc STREQUAL "")
    file(WRITE "${folder}/${file}" "#pragma once\n")
    return()
  endif()
  if(NOT inc MATCHES "^<")
    set(inc "\"${inc}\"")
  endif()
  file(WRITE "${folder}/${file}" "#pragma once\n#include ${inc}\n")
endfunction()

run_check("forbidden includes" "no include crosses the layers" "includes across the layers" bad good write_include)
