// The internal calls of GUITexture.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"

namespace MoxelEngine::Calls::GUITexture
{
using ostrac::DeclaredCall;
using ostrac::Object;

// Reads and writes a GUI texture's settings, with the script object as the first argument. The
// colour and the pixel inset cross by address, so a getter returns void and fills the caller's
// struct. The texture is a script object and goes as a plain Object*.
inline const DeclaredCall<void(Object*, Color*)> INTERNAL_get_color{
    "MoxelEngine.GUITexture::INTERNAL_get_color(MoxelEngine.Color&)"};
inline const DeclaredCall<void(Object*, Color*)> INTERNAL_set_color{
    "MoxelEngine.GUITexture::INTERNAL_set_color(MoxelEngine.Color&)"};
inline const DeclaredCall<void(Object*, Object*)> set_texture{
    "MoxelEngine.GUITexture::set_texture(MoxelEngine.Texture)"};
inline const DeclaredCall<void(Object*, Rect*)> INTERNAL_get_pixelInset{
    "MoxelEngine.GUITexture::INTERNAL_get_pixelInset(MoxelEngine.Rect&)"};
inline const DeclaredCall<void(Object*, Rect*)> INTERNAL_set_pixelInset{
    "MoxelEngine.GUITexture::INTERNAL_set_pixelInset(MoxelEngine.Rect&)"};
}  // namespace MoxelEngine::Calls::GUITexture
