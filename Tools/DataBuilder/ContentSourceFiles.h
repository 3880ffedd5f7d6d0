// Files of the content folder that content text names as the source of an
// object's data (texture images, sounds): found inside the folder only and
// read whole, up to a size no source of the content comes near.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The path inside the content folder, or empty when it leaves it.
std::filesystem::path ContentSourcePath(const std::string& contentFolder, const std::string& source);
// A regular file's bytes, up to the limit; false otherwise.
bool ReadContentSourceBytes(const std::filesystem::path& path, std::vector<uint8_t>& bytes);
// The bytes of the source the content text names; false, with the problem
// to report ("the source '...' is not a path inside the content folder" or
// "... cannot be read"), otherwise.
bool ReadNamedContentSource(const std::string& contentFolder, const std::string& source, std::vector<uint8_t>& bytes,
                            std::string& problem);
