// Sprite and DataUtility bindings.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/InternalCalls/DataUtilityCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/SpriteCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// Gives scripts read access to a native sprite's rectangles, scale, texture, border and UV data,
// and changes nothing in it. Each call resolves its script object through SpriteOf and then reads
// from the sprite. Vectors and rectangles are written through the result pointer, while the scale
// and the texture are returned directly. The DataUtility calls work on the same sprites but
// receive them as an argument, not as the receiver.
const Sprite& SpriteOf(ScriptingObjectPtr sprite) { return ScriptingObjectToNative<Sprite>(sprite); }

void Sprite_get_rect(ScriptingObjectPtr self, MoxelEngine::Rect* result)
{
    WriteScriptingValue(result, SpriteOf(self).GetRect());
}

// The script and native names differ, but the number is passed on unchanged.
float Sprite_get_pixelsPerUnit(ScriptingObjectPtr self) { return SpriteOf(self).GetPixelsToUnits(); }

ScriptingObjectRef Sprite_get_texture(ScriptingObjectPtr self) { return NativeToScriptingObject(SpriteOf(self).GetTexture()); }

void Sprite_get_textureRect(ScriptingObjectPtr self, MoxelEngine::Rect* result)
{
    const Sprite& sprite = SpriteOf(self);
    // A tightly packed sprite is not laid out as a rectangle, so there is no valid one to report.
    // The test comes before the write, so the result is untouched when this raises.
    if (sprite.GetRenderData().IsPackedTight())
        RaiseEngineException("Sprite is not rectangle-packed. TextureRect is invalid.");
    // This rectangle comes from the render data and is separate from the one Sprite_get_rect
    // reports.
    WriteScriptingValue(result, sprite.GetRenderData().m_TextureRect);
}

void Sprite_get_border(ScriptingObjectPtr self, MoxelEngine::Vector4* result)
{
    WriteScriptingValue(result, SpriteOf(self).GetBorder());
}

void DataUtility_GetInnerUV(ScriptingObjectPtr sprite, MoxelEngine::Vector4* result)
{
    WriteScriptingValue(result, SpriteOf(sprite).GetInnerUV());
}

void DataUtility_GetOuterUV(ScriptingObjectPtr sprite, MoxelEngine::Vector4* result)
{
    WriteScriptingValue(result, SpriteOf(sprite).GetOuterUV());
}

void DataUtility_GetPadding(ScriptingObjectPtr sprite, MoxelEngine::Vector4* result)
{
    WriteScriptingValue(result, SpriteOf(sprite).GetPadding());
}

// The border's horizontal and vertical sums.
void DataUtility_Internal_GetMinSize(ScriptingObjectPtr sprite, MoxelEngine::Vector2* result)
{
    const Vector4f& border = SpriteOf(sprite).GetBorder();
    // Opposite sides are two components apart, so x pairs with z and y with w: a border of (4, 6,
    // 10, 2) gives a minimum size of (14, 8).
    WriteScriptingValue(result, Vector2f(border.x + border.z, border.y + border.w));
}
}  // namespace

void RegisterSpriteBindings()
{
    RegisterBinding(Calls::Sprite::get_rect, &Sprite_get_rect);
    RegisterBinding(Calls::Sprite::get_pixelsPerUnit, &Sprite_get_pixelsPerUnit);
    RegisterBinding(Calls::Sprite::get_texture, &Sprite_get_texture);
    RegisterBinding(Calls::Sprite::get_textureRect, &Sprite_get_textureRect);
    RegisterBinding(Calls::Sprite::get_border, &Sprite_get_border);
    RegisterBinding(Calls::DataUtility::GetInnerUV, &DataUtility_GetInnerUV);
    RegisterBinding(Calls::DataUtility::GetOuterUV, &DataUtility_GetOuterUV);
    RegisterBinding(Calls::DataUtility::GetPadding, &DataUtility_GetPadding);
    RegisterBinding(Calls::DataUtility::Internal_GetMinSize, &DataUtility_Internal_GetMinSize);
}
