// For targets that read one engine object from a stored file: every object
// of the file is read into that object, as the player reads a file's entries.
#pragma once

#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Persistent/ObjectReadTarget.h"
#include "Runtime/Serialize/SerializedFile.h"

// Reads the file in `bytes` into `object` and then calls `checkRead` while
// the file is still open; nothing when the file does not open.
template <class CheckRead>
void ReadStoredFileInto(const DynamicArray<uint8_t>& bytes, Object& object, const CheckRead& checkRead)
{
    SerializedFile* file = SerializedFile::Create();
    if (file->OpenFromMemory(bytes, 0u) == SerializedFile::kOpened)
    {
        ObjectReadTarget target(object);
        for (const SerializedObjectEntry& entry : file->GetObjects())
            file->ReadObject(entry.pathID, 0, true, target, nullptr, nullptr);
        checkRead();
    }
    file->Release();
}

// Reads the file in `bytes` into a new T, calls `checkRead` with it while
// the file is still open, and destroys it.
template <class T, class CheckRead>
void ReadStoredFileIntoNew(const DynamicArray<uint8_t>& bytes, const CheckRead& checkRead)
{
    T* object = ProduceObject<T>();
    ReadStoredFileInto(bytes, *object, [&] { checkRead(*object); });
    DestroySingleObject(object);
}

// The seed file the input's selector picks, with the rest of the input laid over it.
inline DynamicArray<uint8_t> PickSeed(const std::vector<DynamicArray<uint8_t>>& seeds, const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = seeds[input.selector % seeds.size()];
    XorInputInto(bytes, input);
    return bytes;
}
