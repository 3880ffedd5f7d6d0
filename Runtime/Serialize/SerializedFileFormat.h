// Constants of the serialized file format shared by the reader and the
// tools' writer: the versions read, the version that introduced each element
// of the layout, and what the player expects of the files it loads.
#pragma once

#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>

constexpr uint32_t kSerializedFileHeaderSize = 20;
constexpr int kOldestSerializedFileVersion = 2;
constexpr int kNewestSerializedFileVersion = 15;
// Files that give 0 as their version are laid out as version 4.
constexpr int kUnversionedSerializedFileVersion = 4;

// The first version holding each element of the layout.
enum SerializedFileVersionFeature : int
{
    kVersionExternalGUIDs = 5,  // and the user information string
    kVersionExternalText = 6,
    kVersionEngineVersion = 7,  // and the 4 reserved bytes after the types, up to version 13
    kVersionBuildTarget = 8,
    kVersionMetadataAtStart = 9,  // with the data offset and the endianness byte in the header
    kVersionScriptTypes = 11,     // earlier files keep the script reference inside the object only
    kVersionTypeTreeFlag = 13,    // with the type hashes; no more reserved bytes after the types
    kVersionLongPathIDs = 14,
    kVersionStrippedFlag = 15,
};

constexpr const char* kSerializedFileEngineVersion = "5.1.1f1";
constexpr int32_t kSerializedFileBuildTarget = 9;

// Read options: every file read adds kReadOptionSerializedFile; the engine's
// built-in resource files are opened with kReadOptionBuiltinResources, which
// skips the engine version check and hides their objects.
constexpr uint32_t kReadOptionSerializedFile = 0x100;
constexpr uint32_t kReadOptionBuiltinResources = 0x1000000;
// The six hide-flag bits the objects of built-in resource files are read with.
constexpr uint32_t kHideAllFlags = 0x3F;
// The flag the current layout of a class is generated with for the comparison.
constexpr uint32_t kTransferLayoutComparison = 0x2000;

constexpr int kMonoBehaviourClassID = 114;
