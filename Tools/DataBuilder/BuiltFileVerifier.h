// Reads a written file back with the engine's own reader and checks that
// every object, written again, gives the bytes the builder wrote, so the
// reader and the writer cannot drift.
#pragma once

#include <string>

#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/BuiltFileWriter.h"

// False, with each differing object named in the log, on any difference.
bool VerifyBuiltFile(const BuiltFile& file, const std::string& path, const WrittenForms& written);
// False, logged, when the resource file at path does not hold exactly the
// file's resource bytes (or exists when there are none), or a clip of the
// file names a range of it that lies outside them or does not decode to
// the clip's format.
bool VerifyBuiltResourceFile(const BuiltFile& file, const std::string& path);
