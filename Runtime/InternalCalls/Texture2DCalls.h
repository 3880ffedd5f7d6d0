// The internal calls of Texture2D.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
// Types the calls that create a texture, load an image into it, sample it and fetch the white
// texture.
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Texture2D
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;

// The texture is a named parameter here, not an implied instance. TextureFormat crosses as int32_t
// and IntPtr as void*.
inline const DeclaredCall<void(Object*, int32_t, int32_t, int32_t, bool, bool, void*)> Internal_Create{
    "MoxelEngine.Texture2D::Internal_Create(MoxelEngine.Texture2D,System.Int32,System.Int32,"
    "MoxelEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)"};
inline const DeclaredCall<Ref<Object>()> get_whiteTexture{"MoxelEngine.Texture2D::get_whiteTexture()"};
// The sampled colour comes back through the last pointer, which the name does not list.
inline const DeclaredCall<void(Object*, float, float, MoxelEngine::Color*)> GetPixelBilinear{
    "MoxelEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)"};
inline const DeclaredCall<bool(Object*, ArrayBase*)> LoadImage{"MoxelEngine.Texture2D::LoadImage(System.Byte[])"};
}  // namespace MoxelEngine::Calls::Texture2D
