// BitStream: the stream a script's OnSerializeNetworkView reads its state
// from or writes it to. The engine binds its state packer to the stream
// (m_Ptr) for the one call and unbinds it afterwards; a stream kept past its
// call raises System.NullReferenceException on use.
#pragma once

#include <cstdint>

#include "Managed/Engine/NetworkPlayer.h"
#include "Managed/Engine/NetworkViewID.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
class BitStream : public ostrac::Object
{
public:
    // Each value is written from the argument, or read into it. Floats,
    // vectors and rotations count as unchanged while within maxDelta of the
    // last value sent.
    void Serialize(bool& value);
    void Serialize(uint8_t& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta = 1e-5f);
    void Serialize(Vector3& value, float maxDelta = 1e-5f);
    void Serialize(Quaternion& value, float maxDelta = 1e-5f);
    void Serialize(NetworkViewID& value);
    // By its player index.
    void Serialize(NetworkPlayer& value);

    bool isReading();
    bool isWriting();

    void* m_Ptr = nullptr;
};
}  // namespace MoxelEngine
