// caught: window code in a .inl file, compiled here
#include "lignes_case.h"

#include "common/state/globals.h"

#include "lignes_case.inl"
