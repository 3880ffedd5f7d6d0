// The GUITexture and GUILayer bindings over the native screen elements.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/InternalCalls/GUILayerCalls.h"
#include "Runtime/InternalCalls/GUITextureCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Textures/Texture.h"

namespace
{
using MoxelEngine::Color;
using MoxelEngine::Rect;
using MoxelEngine::Vector3;

// Gives a reference, so callers have no null case to handle; contrast the optional lookup used for
// the value in GUITexture_SetTexture.
GUITexture& GUITextureSelf(ScriptingObjectPtr self) { return ScriptingObjectToNative<GUITexture>(self); }

void GUITexture_GetColor(ScriptingObjectPtr self, Color* value)
{
    // The colour goes out through the script's address, not as a return value.
    WriteScriptingValue(value, GUITextureSelf(self).GetColor());
}

void GUITexture_SetColor(ScriptingObjectPtr self, Color* value)
{
    // The element is resolved before the script's value is read, and the other setters here keep
    // the same order.
    GUITexture& texture = GUITextureSelf(self);
    texture.SetColor(ReadScriptingValue<ColorRGBAf>(value));
}

// A null or destroyed texture clears it.
void GUITexture_SetTexture(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    GUITexture& texture = GUITextureSelf(self);
    ::Texture* native = ScriptingObjectToOptionalNative<::Texture>(value);
    // The element stores an instance ID and not a pointer, with 0 standing for no texture.
    texture.SetTexture(native != nullptr ? native->GetInstanceID() : 0);
}

void GUITexture_GetPixelInset(ScriptingObjectPtr self, Rect* value)
{
    WriteScriptingValue(value, GUITextureSelf(self).GetPixelInset());
}

void GUITexture_SetPixelInset(ScriptingObjectPtr self, Rect* value)
{
    GUITexture& texture = GUITextureSelf(self);
    // GetPixelInset returns a reference to the stored rectangle, so this assignment is the setter.
    // It replaces all four values at once; returning a copy there would make this line do nothing.
    texture.GetPixelInset() = ReadScriptingValue<Rectf>(value);
}

ScriptingObjectRef GUILayer_HitTest(ScriptingObjectPtr self, Vector3* screenPosition)
{
    const GUILayer& layer = ScriptingObjectToNative<GUILayer>(self);
    // The script passes three components but only x and y take part in the test: (120, 80, 5) is
    // tested as (120, 80).
    const Vector3f position = ReadScriptingValue<Vector3f>(screenPosition);
    return NativeToScriptingObject(layer.HitTest(Vector2f(position.x, position.y)));
}
}  // namespace

void RegisterGUIElementBindings()
{
    // The INTERNAL_ calls pass their colour, rectangle or vector by address, while set_texture
    // passes an object reference. Each function's parameters must follow the form its call uses.
    RegisterBinding(Calls::GUITexture::INTERNAL_get_color, &GUITexture_GetColor);
    RegisterBinding(Calls::GUITexture::INTERNAL_set_color, &GUITexture_SetColor);
    RegisterBinding(Calls::GUITexture::set_texture, &GUITexture_SetTexture);
    RegisterBinding(Calls::GUITexture::INTERNAL_get_pixelInset, &GUITexture_GetPixelInset);
    RegisterBinding(Calls::GUITexture::INTERNAL_set_pixelInset, &GUITexture_SetPixelInset);
    RegisterBinding(Calls::GUILayer::INTERNAL_CALL_HitTest, &GUILayer_HitTest);
}
