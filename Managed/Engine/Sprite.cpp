// The managed half of Sprite.
#include "Managed/Engine/Sprite.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
Rect Sprite::rect() const { return GetValueByCall<"MoxelEngine.Sprite::get_rect()", Rect>(this); }

float Sprite::pixelsPerUnit() const
{
    static ostrac::InternalCall<float(ostrac::Object*)> call("MoxelEngine.Sprite::get_pixelsPerUnit()");
    return call(const_cast<Sprite*>(this));
}

ostrac::Ref<Texture2D> Sprite::texture() const
{
    static ostrac::InternalCall<ostrac::Ref<ostrac::Object>(ostrac::Object*)> call("MoxelEngine.Sprite::get_texture()");
    return ostrac::CastTo<Texture2D>(call(const_cast<Sprite*>(this)));
}

Rect Sprite::textureRect() const { return GetValueByCall<"MoxelEngine.Sprite::get_textureRect()", Rect>(this); }

Vector4 Sprite::border() const { return GetValueByCall<"MoxelEngine.Sprite::get_border()", Vector4>(this); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Sprite, MoxelEngine::Object, "Sprite") {}
