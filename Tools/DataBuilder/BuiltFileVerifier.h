// Reads a written file back with the engine's own reader and checks that
// every object, written again, gives the bytes the builder wrote, so the
// reader and the writer cannot drift.
#pragma once

#include <string>

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"

// False, with each differing object named in the log, on any difference.
bool VerifyBuiltFile(const BuiltFile& file, const std::string& path, const WrittenForms& written);
