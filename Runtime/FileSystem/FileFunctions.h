// File functions on path strings. The existence tests make the path absolute
// against the current directory first; the others bind the path as given.
#pragma once

#include <cstdint>
#include <set>
#include <string>

using FilePathSet = std::set<std::string>;

bool IsDirectoryCreated(const char* path);
// Exists and is not a directory.
bool IsFileCreated(const char* path);
bool IsAbsoluteFilePath(const char* path);
std::string ToAbsolutePath(const char* path);

// Adds the paths of the directory's items; a directory that cannot be listed
// adds nothing. Always true.
bool GetFolderContentsAtPath(const char* path, FilePathSet& paths);

// The whole file; on failure false and the string cleared (left unchanged
// when the file cannot be opened).
bool ReadStringFromFile(std::string& text, const char* path);
// Creates or replaces the file; true only when every byte was written and
// the file closed cleanly.
bool WriteBytesToFile(const void* data, uint64_t size, const char* path);
// True only when all size bytes at position were read.
bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size);
// 0 when the size cannot be found.
uint64_t GetFileLength(const char* path);

bool DeletePathRecursive(const char* path);
// Creates the last component only; prints a line when that fails.
bool CreateDirectoryAtPath(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t flags);
bool IsPathLocked(const char* path);

void SetCurrentDirectoryPath(const char* path);
void ResetCurrentDirectory();
