// The analytics events a backend's local store holds, read straight from its
// database file, for tests of what the client recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Rows of the events table with that name; -1 when the file is no readable store.
int64_t CountEventRows(const std::filesystem::path& database, const std::string& name);
