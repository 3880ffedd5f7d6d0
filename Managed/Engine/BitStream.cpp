// The managed half of BitStream: every value through its internal call.
#include "Managed/Engine/BitStream.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/BitStreamCalls.h"

namespace MoxelEngine
{
// Hands the address of the caller's variable to the engine for each value, so one Serialize call
// can serve both directions: the variable can be read from or overwritten in place. isReading and
// isWriting tell which direction the stream has.
void BitStream::Serialize(bool& value) { Calls::BitStream::SerializeBoolean(this, &value); }
void BitStream::Serialize(uint8_t& value) { Calls::BitStream::SerializeByte(this, &value); }
void BitStream::Serialize(int32_t& value) { Calls::BitStream::SerializeInt32(this, &value); }
// maxDelta is passed on as given; the Vector3 and Quaternion overloads take it too, with one limit
// for the whole value.
void BitStream::Serialize(float& value, float maxDelta) { Calls::BitStream::SerializeSingle(this, &value, maxDelta); }
void BitStream::Serialize(Vector3& value, float maxDelta)
{
    Calls::BitStream::SerializeVector3(this, &value, maxDelta);
}
void BitStream::Serialize(Quaternion& value, float maxDelta)
{
    Calls::BitStream::SerializeQuaternion(this, &value, maxDelta);
}
void BitStream::Serialize(NetworkViewID& value) { Calls::BitStream::SerializeViewID(this, &value); }
// A player has no internal call of its own: only its index goes through the stream, by the
// overload for the index's type.
void BitStream::Serialize(NetworkPlayer& value) { Serialize(value.index); }
bool BitStream::isReading() { return Calls::BitStream::get_isReading(this); }
bool BitStream::isWriting() { return Calls::BitStream::get_isWriting(this); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::BitStream, ostrac::Object) { OSTRAC_FIELDS(m_Ptr).Private(); }
