// The internal calls of PlayerPrefs.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Declares the calls that write, read, test and delete preferences under a string key, for
// integers, floats and strings. The writes answer a bool, whereas deleting and saving answer
// nothing, so a caller learns of no failure from those two signatures.
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::PlayerPrefs
{
using ostrac::DeclaredCall;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<bool(String*, int32_t)> TrySetInt{
    "MoxelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)"};
inline const DeclaredCall<bool(String*, float)> TrySetFloat{
    "MoxelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)"};
// The doubled Set is part of the managed name too, so the text has to keep it to match.
inline const DeclaredCall<bool(String*, String*)> TrySetSetString{
    "MoxelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)"};
// The second argument has the result's type, as in the float and string getters. The result alone
// does not say whether the key exists; HasKey asks that.
inline const DeclaredCall<int32_t(String*, int32_t)> GetInt{
    "MoxelEngine.PlayerPrefs::GetInt(System.String,System.Int32)"};
inline const DeclaredCall<float(String*, float)> GetFloat{
    "MoxelEngine.PlayerPrefs::GetFloat(System.String,System.Single)"};
inline const DeclaredCall<Ref<String>(String*, String*)> GetString{
    "MoxelEngine.PlayerPrefs::GetString(System.String,System.String)"};
inline const DeclaredCall<bool(String*)> HasKey{"MoxelEngine.PlayerPrefs::HasKey(System.String)"};
inline const DeclaredCall<void(String*)> DeleteKey{"MoxelEngine.PlayerPrefs::DeleteKey(System.String)"};
inline const DeclaredCall<void()> Save{"MoxelEngine.PlayerPrefs::Save()"};
}  // namespace MoxelEngine::Calls::PlayerPrefs
