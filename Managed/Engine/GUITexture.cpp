// MoxelEngine.GUITexture, by internal call.
#include "Managed/Engine/GUITexture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
Color GUITexture::color() const
{
    return GetValueByCall<"MoxelEngine.GUITexture::INTERNAL_get_color(MoxelEngine.Color&)", Color>(this);
}

void GUITexture::set_color(Color value)
{
    SetValueByCall<"MoxelEngine.GUITexture::INTERNAL_set_color(MoxelEngine.Color&)">(this, value);
}

void GUITexture::set_texture(Texture* value)
{
    static ostrac::InternalCall<void(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.GUITexture::set_texture(MoxelEngine.Texture)");
    call(this, value);
}

Rect GUITexture::pixelInset() const
{
    return GetValueByCall<"MoxelEngine.GUITexture::INTERNAL_get_pixelInset(MoxelEngine.Rect&)", Rect>(this);
}

void GUITexture::set_pixelInset(Rect value)
{
    SetValueByCall<"MoxelEngine.GUITexture::INTERNAL_set_pixelInset(MoxelEngine.Rect&)">(this, value);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUITexture, MoxelEngine::GUIElement, "GUITexture") {}
