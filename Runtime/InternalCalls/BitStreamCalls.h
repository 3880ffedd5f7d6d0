// The internal calls of BitStream: each value goes through the state packer
// the engine bound to the stream for one OnSerializeNetworkView call.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Pairs C++ and script signatures for passing single values through a stream. Each value goes by
// address, so the same call can fill the caller's variable when reading and take from it when
// writing; get_isReading and get_isWriting tell the two apart. The stream itself is the leading
// Object*, which the strings omit.
class Object;
}  // namespace ostrac

namespace MoxelEngine
{
// A declaration is enough here because only a pointer to it is used; code that creates one needs
// the full definition.
struct NetworkViewID;
}  // namespace MoxelEngine

namespace MoxelEngine::Calls::BitStream
{
using ostrac::DeclaredCall;
using ostrac::Object;

inline const DeclaredCall<void(Object*, bool*)> SerializeBoolean{
    "MoxelEngine.BitStream::SerializeBoolean(System.Boolean&)"};
inline const DeclaredCall<void(Object*, uint8_t*)> SerializeByte{"MoxelEngine.BitStream::SerializeByte(System.Byte&)"};
inline const DeclaredCall<void(Object*, int32_t*)> SerializeInt32{
    "MoxelEngine.BitStream::SerializeInt32(System.Int32&)"};
// The first float goes by address and can carry a result back; the second goes by value and
// cannot. The Vector3 and Quaternion calls end in the same kind of float.
inline const DeclaredCall<void(Object*, float*, float)> SerializeSingle{
    "MoxelEngine.BitStream::SerializeSingle(System.Single&,System.Single)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Vector3*, float)> SerializeVector3{
    "MoxelEngine.BitStream::SerializeVector3(MoxelEngine.Vector3&,System.Single)"};
inline const DeclaredCall<void(Object*, MoxelEngine::Quaternion*, float)> SerializeQuaternion{
    "MoxelEngine.BitStream::SerializeQuaternion(MoxelEngine.Quaternion&,System.Single)"};
inline const DeclaredCall<void(Object*, MoxelEngine::NetworkViewID*)> SerializeViewID{
    "MoxelEngine.BitStream::SerializeViewID(MoxelEngine.NetworkViewID&)"};
inline const DeclaredCall<bool(Object*)> get_isReading{"MoxelEngine.BitStream::get_isReading()"};
inline const DeclaredCall<bool(Object*)> get_isWriting{"MoxelEngine.BitStream::get_isWriting()"};
}  // namespace MoxelEngine::Calls::BitStream
