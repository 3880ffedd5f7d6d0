// The text form of any data file: the same type-tree walk as the builder's
// encoding, run the other way over the stored bytes, so that building the
// text again gives the same bytes.
#pragma once

#include <string>

// The whole file as content text naming fileName; false, logged, when the
// file cannot be opened or an object's bytes do not fit its stored tree.
bool DumpDataFile(const std::string& path, const std::string& fileName, std::string& text);
// The name a data file is written under: its path within the nearest
// folder above it that holds "mainData" (the data folder), so that the dump
// of "Data/Resources/extra" builds at the same place; the file's own name
// when no folder above holds one.
std::string DataFileNameOf(const std::string& path);
