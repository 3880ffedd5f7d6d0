// Builds the stored bytes of a game object (component entries by class and
// instance ID, layer, name, tag, active flag) and reads them into a new game
// object, as loading does before the repairs run.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/GameObjectTransfer.h"
#include "Runtime/Objects/TransformTransfer.h"
#include "ObjectTransferRunner.h"

struct StoredComponentEntry
{
    int32_t classID;
    int32_t instanceID;
};

class StoredBytes
{
public:
    template <class T>
    StoredBytes& Put(T value)
    {
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), begin, begin + sizeof(T));
        return *this;
    }
    StoredBytes& PutString(const std::string& text)
    {
        Put<int32_t>(static_cast<int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    StoredBytes& PutReference(int32_t instanceID) { return Put<int32_t>(instanceID).Put<int64_t>(0); }

    std::vector<uint8_t> bytes;
};

// Layer 0, tag 0, active, after the entries.
inline std::vector<uint8_t> StoredGameObjectBytes(const std::vector<StoredComponentEntry>& entries,
                                                  const std::string& name = "Loaded")
{
    StoredBytes stored;
    stored.Put<int32_t>(static_cast<int32_t>(entries.size()));
    for (const StoredComponentEntry& entry : entries)
        stored.Put<int32_t>(entry.classID).PutReference(entry.instanceID);
    stored.Put<uint32_t>(0).PutString(name).Put<uint16_t>(0).Put<uint8_t>(1);
    return stored.bytes;
}

inline Moxel::GameObject& LoadGameObject(const std::vector<uint8_t>& bytes)
{
    Moxel::GameObject& gameObject = *ProduceObject<Moxel::GameObject>();
    ReadStored(gameObject, bytes);
    return gameObject;
}
