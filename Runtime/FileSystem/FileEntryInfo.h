// The records a directory listing produces, the file date they carry and the
// listing filter.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

// Room for a path of at most 1039 characters and its terminating NUL.
constexpr size_t kFilePathCapacity = 1040;
constexpr size_t kMaxFilePathLength = kFilePathCapacity - 1;

struct FileDate
{
    FileDate() = default;
    explicit FileDate(uint32_t secondsSince1970) : seconds(secondsSince1970) {}

    bool operator==(const FileDate& other) const = default;

    uint16_t reserved0 = 0;
    uint16_t reserved1 = 0;
    // Low 32 bits of the modification time in seconds since 1970 (UTC).
    uint32_t seconds = 0;
};

struct FileEntryInfo
{
    char path[kFilePathCapacity] = {};
    FileDate modificationDate;
    bool isDirectory = false;
    bool isSymLink = false;
    bool isHidden = false;
};

using FileEntryInfoList = DynamicArray<FileEntryInfo>;

// Enumerate filter bits; 0 keeps everything.
enum EnumerateFilter : uint32_t
{
    kRejectHiddenFiles = 2,
    kRejectHiddenDirectories = 4,
    kRejectVisibleFiles = 8,
    kRejectVisibleDirectories = 16,
    kRejectDotNames = 32,
};

// Whether the filter drops a filled record; name is the item's last component.
bool IsRejectedByFilter(const FileEntryInfo& info, const char* name, uint32_t flags);

// Copies a path into a record; false (nothing stored) when it does not fit.
bool StoreFileEntryInfoPath(FileEntryInfo& info, const char* path);
