// The content of "mainData": the global managers the player reads at
// start-up, each made through the class registry with its defaults.
#pragma once

#include "Tools/DataBuilder/BuiltFile.h"

// False, logged, when a manager's class cannot be produced; what was made
// stays in the file for the caller to destroy.
bool AddMainDataObjects(BuiltFile& file);
