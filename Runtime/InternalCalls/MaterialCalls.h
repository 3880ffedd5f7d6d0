// The internal calls of Material: creation, the shader, and properties by
// their IDs (the texture offset and scale by name).
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Material
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

// Binds the new script material to a new native material.
inline const DeclaredCall<void(Object*, Object*)> Internal_CreateWithShader{
    "MoxelEngine.Material::Internal_CreateWithShader(MoxelEngine.Material,MoxelEngine.Shader)"};
inline const DeclaredCall<void(Object*, Object*)> Internal_CreateWithMaterial{
    "MoxelEngine.Material::Internal_CreateWithMaterial(MoxelEngine.Material,MoxelEngine.Material)"};
inline const DeclaredCall<Ref<Object>(Object*)> get_shader{"MoxelEngine.Material::get_shader()"};
inline const DeclaredCall<void(Object*, Object*)> set_shader{"MoxelEngine.Material::set_shader(MoxelEngine.Shader)"};

inline const DeclaredCall<void(Object*, int32_t, Color*)> INTERNAL_CALL_SetColor{
    "MoxelEngine.Material::INTERNAL_CALL_SetColor(MoxelEngine.Material,System.Int32,MoxelEngine.Color&)"};
// The colour through the last argument.
inline const DeclaredCall<void(Object*, int32_t, Color*)> GetColor{"MoxelEngine.Material::GetColor(System.Int32)"};
inline const DeclaredCall<void(Object*, int32_t, Object*)> SetTexture{
    "MoxelEngine.Material::SetTexture(System.Int32,MoxelEngine.Texture)"};
inline const DeclaredCall<Ref<Object>(Object*, int32_t)> GetTexture{"MoxelEngine.Material::GetTexture(System.Int32)"};
inline const DeclaredCall<void(Object*, int32_t, float)> SetFloat{
    "MoxelEngine.Material::SetFloat(System.Int32,System.Single)"};
inline const DeclaredCall<bool(Object*, int32_t)> HasProperty{"MoxelEngine.Material::HasProperty(System.Int32)"};

// A texture's offset or scale, by the property's name.
using TextureVectorCall = DeclaredCall<void(Object*, String*, Vector2*)>;
inline const TextureVectorCall INTERNAL_CALL_SetTextureOffset{
    "MoxelEngine.Material::INTERNAL_CALL_SetTextureOffset(MoxelEngine.Material,System.String,MoxelEngine.Vector2&)"};
inline const TextureVectorCall INTERNAL_CALL_SetTextureScale{
    "MoxelEngine.Material::INTERNAL_CALL_SetTextureScale(MoxelEngine.Material,System.String,MoxelEngine.Vector2&)"};
}  // namespace MoxelEngine::Calls::Material
