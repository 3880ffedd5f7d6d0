// What a careless user or an attacker leaves where the program reads a
// file: a FIFO (an open for reading blocks until a writer comes), a link to
// /dev/zero (endless bytes, no size), a directory, and a regular file past
// a reader's limit (sparse, so a large one costs no disk).
#pragma once

#include <cstddef>
#include <string>

enum class PlantedFile
{
    kFifo,
    kLinkToDevZero,
    kDirectory,
    kOverLimit,
};

struct PlantedFileCase
{
    const char* name;
    PlantedFile kind;
};

inline constexpr PlantedFileCase kPlantedFileCases[] = {
    {"a FIFO", PlantedFile::kFifo},
    {"a link to /dev/zero", PlantedFile::kLinkToDevZero},
    {"a directory", PlantedFile::kDirectory},
    {"a file over the limit", PlantedFile::kOverLimit},
};

// A new, empty folder under the temporary folder, never the same twice in
// a process: readers report a refused path only once, so each case needs
// paths of its own (also when the tests are repeated).
std::string MakeFreshFolder(const std::string& stem);
// Replaces whatever is at path (its folder must exist) with the kind; the
// over-limit file holds limit + 1 bytes. False when it cannot be made.
bool PlacePlantedFile(const std::string& path, PlantedFile kind, size_t limit);
// Opens a FIFO at path for writing and closes it again, so a reader blocked
// in open goes on: the release of a bounded wait on a FIFO case.
void UnblockFifoReader(const std::string& path);
