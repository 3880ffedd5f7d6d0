// Objects of a file of the built data folder, read through the serialized
// file reader as the player reads them.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/SerializedFile.h"

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads each object of the class in the data folder's file into the object
// `targetFor` gives for it (null skips it); the number read.
template <class TargetFor> int ReadBuiltObjects(const std::string& fileName, int classID, TargetFor&& targetFor)
{
    const std::vector<uint8_t> file = ReadFileBytes(std::string(MOXEL_DATA_FOLDER) + "/" + fileName);
    DynamicArray<uint8_t> bytes;
    bytes.assign(file.begin(), file.end());
    SerializedFile* serialized = SerializedFile::Create();
    int read = 0;
    if (serialized->OpenFromMemory(bytes, 0u) == SerializedFile::kOpened)
    {
        for (const SerializedObjectEntry& entry : serialized->GetObjects())
        {
            if (entry.info.classID != classID)
                continue;
            Object* object = targetFor(entry.pathID);
            if (object == nullptr)
                continue;
            ObjectReadTarget target(*object);
            read += serialized->ReadObject(entry.pathID, 0, true, target, nullptr, nullptr) ? 1 : 0;
        }
    }
    serialized->Release();
    return read;
}
