// The text form of any data file: the same type-tree walk as the builder's
// encoding, run the other way over the stored bytes, so that building the
// text again gives the same bytes.
#pragma once

#include <string>

// The whole file as content text naming fileName; false, logged, when the
// file cannot be opened or an object's bytes do not fit its stored tree.
bool DumpDataFile(const std::string& path, const std::string& fileName, std::string& text);
