// Seed files for targets that read one engine object: a value of the
// object's stored layout written as a file in both byte orders (the plain
// and swapped reads), then the object read from it and written again in
// both orders (the object's own layout and tree, for the converting read).
#pragma once

#include <cstdint>
#include <vector>

#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"

constexpr int kSeedFileVersion = 15;

template <class T>
DynamicArray<uint8_t> StoredSeedFile(T& value, uint16_t classID, bool bigEndian)
{
    SerializedFileWriter writer(kSeedFileVersion, bigEndian);
    writer.AddObject(value, classID);
    DynamicArray<uint8_t> bytes;
    writer.Write(bytes);
    return bytes;
}

template <class Object, class Stored>
void AddStoredSeeds(std::vector<DynamicArray<uint8_t>>& seeds, Stored& stored)
{
    const uint16_t classID = static_cast<uint16_t>(Object::kClassID);
    for (bool bigEndian : {false, true})
        seeds.push_back(StoredSeedFile(stored, classID, bigEndian));
    Object object(kMemBaseObjectId, kCreateAndRegister);
    ReadStoredFileInto(seeds.back(), object, [] {});
    for (bool bigEndian : {false, true})
        seeds.push_back(StoredSeedFile(object, classID, bigEndian));
}
