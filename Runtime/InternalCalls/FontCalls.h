// The internal calls of Font.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine::Calls::Font
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// Declares the native calls behind a script font, each pairing a C++ signature with the script
// method's full name. The leading Object* is the font itself, which the quoted parameter list
// leaves out.
inline const DeclaredCall<Ref<Object>(Object*)> get_material{"MoxelEngine.Font::get_material()"};
inline const DeclaredCall<bool(Object*, char16_t)> HasCharacter{"MoxelEngine.Font::HasCharacter(System.Char)"};
inline const DeclaredCall<bool(Object*)> get_dynamic{"MoxelEngine.Font::get_dynamic()"};
inline const DeclaredCall<int32_t(Object*)> get_fontSize{"MoxelEngine.Font::get_fontSize()"};
}  // namespace MoxelEngine::Calls::Font
