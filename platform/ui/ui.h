// The window kit: what the programs' windows need of a desktop toolkit, on Qt Widgets.
//
//   geometry.h  twips, control names ("Text1", 2) -> "Text1_2", centring, colours
//   window.h    fixed dialog base, modal show, modeless windows that exist once
//   message.h   message boxes through one interceptable function; the hourglass guard
//   progress.h  the progress of long work (the file, a bar), shown only past about a second
//   labels.h    labels by name, text, place and look, their alignment kept for Arabic
//   picture.h   pictures by role; picture commands with hover marks and hints
//   panels.h    3D panels with shadow, frames, shapes (hover frames), tab panels
//   grid.h      the list grid and its hidden key list
//   lists.h     combos and lists that keep each entry's key
//   entry.h     text boxes with a key filter; the date box and its hooks
//   folders.h   folder chooser in place of drive, folder and file lists
//   fonts.h     designed font names mapped to installed fonts with Arabic letters
//   palette.h   the designed colours and fonts of the forms, by name
//   translations.h  Qt's own dialogs and buttons in the working language
//   unattended.h  a run without a person (--screenshot): pictures, default answers, shut-down
//
// Every control carries the name the programs use as its objectName, so tests find it.
#pragma once

#include "platform/ui/entry.h"
#include "platform/ui/folders.h"
#include "platform/ui/fonts.h"
#include "platform/ui/geometry.h"
#include "platform/ui/grid.h"
#include "platform/ui/labels.h"
#include "platform/ui/lists.h"
#include "platform/ui/message.h"
#include "platform/ui/palette.h"
#include "platform/ui/panels.h"
#include "platform/ui/picture.h"
#include "platform/ui/progress.h"
#include "platform/ui/translations.h"
#include "platform/ui/window.h"
