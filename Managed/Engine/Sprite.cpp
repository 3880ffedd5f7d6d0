// The managed half of Sprite.
#include "Managed/Engine/Sprite.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/SpriteCalls.h"

namespace MoxelEngine
{
// Reads each property from the engine on every call and stores nothing on this side. Rect and
// Vector4 values come through GetValueByCall, while the number and the texture are the direct
// results of their calls.
Rect Sprite::rect() const { return GetValueByCall(Calls::Sprite::get_rect, this); }

// The const_cast is there because the internal call takes a non-const sprite.
float Sprite::pixelsPerUnit() const { return Calls::Sprite::get_pixelsPerUnit(const_cast<Sprite*>(this)); }

ostrac::Ref<Texture2D> Sprite::texture() const
{
    // The call's result is narrowed to Texture2D before it is handed out.
    return ostrac::CastTo<Texture2D>(Calls::Sprite::get_texture(const_cast<Sprite*>(this)));
}

Rect Sprite::textureRect() const { return GetValueByCall(Calls::Sprite::get_textureRect, this); }

Vector4 Sprite::border() const { return GetValueByCall(Calls::Sprite::get_border, this); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Sprite, MoxelEngine::Object) {}
