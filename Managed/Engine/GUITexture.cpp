// MoxelEngine.GUITexture, by internal call.
#include "Managed/Engine/GUITexture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GUITextureCalls.h"

namespace MoxelEngine
{
Color GUITexture::color() const
{
    // Colour and inset go through the value helpers with the INTERNAL_ calls, while the texture,
    // an object reference, is handed to its call directly.
    return GetValueByCall(Calls::GUITexture::INTERNAL_get_color, this);
}

void GUITexture::set_color(Color value)
{
    SetValueByCall(Calls::GUITexture::INTERNAL_set_color, this, value);
}

void GUITexture::set_texture(Texture* value)
{
    // A null is passed on unchecked, because null is a valid value here and means no texture.
    Calls::GUITexture::set_texture(this, value);
}

Rect GUITexture::pixelInset() const
{
    return GetValueByCall(Calls::GUITexture::INTERNAL_get_pixelInset, this);
}

void GUITexture::set_pixelInset(Rect value)
{
    SetValueByCall(Calls::GUITexture::INTERNAL_set_pixelInset, this, value);
}
}  // namespace MoxelEngine

// The empty body registers the class and its base without fields, as this class declares no data
// of its own.
MOXEL_ENGINE_CLASS(MoxelEngine::GUITexture, MoxelEngine::GUIElement) {}
