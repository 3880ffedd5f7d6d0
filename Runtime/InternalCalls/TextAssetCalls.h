// The internal calls of TextAsset.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Types two reads of one asset, as a string and as an array. The array comes back as a plain
// ArrayBase, so the signature does not show its element type.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::TextAsset
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<String>(Object*)> get_text{"MoxelEngine.TextAsset::get_text()"};
inline const DeclaredCall<Ref<ArrayBase>(Object*)> get_bytes{"MoxelEngine.TextAsset::get_bytes()"};
}  // namespace MoxelEngine::Calls::TextAsset
