// The receiver of an instance call: the declared calls (Runtime/InternalCalls)
// take it as a plain script object.
//
//   bool Animation::isPlaying() const { return Calls::Animation::get_isPlaying(AsReceiver(this)); }
#pragma once

#include "Platform/ScriptRuntime/Object.h"

namespace MoxelEngine
{
inline ostrac::Object* AsReceiver(const ostrac::Object* self) { return const_cast<ostrac::Object*>(self); }
}  // namespace MoxelEngine
