// The textures binding module: Texture (its size through the texture's own
// class), Texture2D (creation, the white texture, bilinear reads and image
// loading), RenderTexture (its stored size), Sprite (its rectangles, border,
// texture and pixels-per-unit) and the UI's Sprites.DataUtility (texture
// rectangles, padding and minimum size), and the descriptor, which also
// registers Screen's and Display's calls (ScreenBindings.cpp).
#include "Runtime/Textures/Bindings/TexturesBindings.h"

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/InternalCalls/DataUtilityCalls.h"
#include "Runtime/InternalCalls/RenderTextureCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/SpriteCalls.h"
#include "Runtime/InternalCalls/Texture2DCalls.h"
#include "Runtime/InternalCalls/TextureCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// clang-format off
constexpr char kNotReadableMessage[] = "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the Texture Import Settings.";
// clang-format on

int32_t Texture_Internal_GetWidth(ScriptingObjectPtr texture)
{
    return ScriptingObjectToNative<Texture>(texture).GetDataWidth();
}

int32_t Texture_Internal_GetHeight(ScriptingObjectPtr texture)
{
    return ScriptingObjectToNative<Texture>(texture).GetDataHeight();
}

// A texture that cannot be initialised is destroyed before the exception,
// so nothing of it is left behind. The native texture is one the device
// made, or none.
void Texture2D_Internal_Create(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format, bool mipmap,
                               bool linear, void* nativeTex)
{
    // The cast is unchecked and holds only because the class ID asked for is Texture2D's own;
    // change both together.
    auto& texture = static_cast<Texture2D&>(ProduceNativeForScripting(Texture2D::kClassID));
    const int flags = mipmap ? Texture2D::kMipmapFlag : 0;
    // One image is asked for, and a null nativeTex becomes handle 0, the same value the built-in
    // textures pass when there is no device texture to adopt.
    if (!texture.InitTexture(width, height, format, flags, 1, reinterpret_cast<intptr_t>(nativeTex)))
    {
        // The raise has to leave the function: the lines after this block still use texture, which
        // is destroyed by then.
        DestroySingleObject(&texture);
        RaiseEngineException("Failed to create texture because of invalid parameters.");
    }
    // The colour space is stored before the script object is bound and awakened, so the texture is
    // fully set up by the time a script can reach it.
    texture.SetStoredColorSpace(linear ? Texture::kColorSpaceLinear : Texture::kColorSpaceSRGB);
    BindAndAwakeFromScripting(self, texture);
}

// Asking for white creates the whole built-in set if start-up has not done so yet, so scripts may
// call this at any time.
ScriptingObjectRef Texture2D_get_whiteTexture() { return NativeToScriptingObject(GetBuiltinWhiteTexture()); }

void Texture2D_GetPixelBilinear(ScriptingObjectPtr self, float u, float v, MoxelEngine::Color* result)
{
    const Texture2D& texture = ScriptingObjectToNative<Texture2D>(self);
    // The check comes before the read because GetPixelBilinear needs pixels the CPU can reach; the
    // texture's name fills the %s of the message.
    if (!texture.IsReadable())
        RaiseEngineException(kNotReadableMessage, texture.GetName());
    // The first argument picks image 0.
    WriteScriptingValue(result, texture.GetPixelBilinear(0, u, v));
}

// Block-compressed textures ask for a compressed result.
int LoadOptionFor(const Texture2D& texture)
{
    // The format counts only while the texture holds an image. A DXT5 texture with one image gives
    // kLoadCompressed; an RGBA32 one, or one with no images, gives 0.
    const int format = texture.GetTextureFormat();
    const bool compressed = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return texture.GetImageCount() > 0 && compressed ? Texture2D::kLoadCompressed : 0;
}

// A null array loads as no data: the error image.
bool Texture2D_LoadImage(ScriptingObjectPtr self, ScriptingArrayPtr data)
{
    Texture2D& texture = ScriptingObjectToNative<Texture2D>(self);
    // The span starts empty, so without a scripting manager LoadImage gets a null pointer and a
    // length of 0, the same as for no data.
    std::span<const uint8_t> bytes;
    if (const ScriptingManager* manager = GetScriptingManager())
        bytes = ScriptingArrayInPlace<const uint8_t>(data, manager->GetCommonClasses().byte);
    // The option is worked out from the format the texture has before the load, as arguments are
    // evaluated before LoadImage can change it.
    return texture.LoadImage(bytes.data(), bytes.size(), LoadOptionFor(texture));
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObjectPtr texture)
{
    // Goes through RenderTexture's GetWidth, not the GetDataWidth that the general Texture call
    // uses.
    return ScriptingObjectToNative<RenderTexture>(texture).GetWidth();
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObjectPtr texture)
{
    return ScriptingObjectToNative<RenderTexture>(texture).GetHeight();
}

void RegisterTextureBindings()
{
    // The functions above are local to this file, so scripts reach one only through its line here;
    // a new binding needs its own entry.
    RegisterBinding(Calls::Texture::Internal_GetWidth, &Texture_Internal_GetWidth);
    RegisterBinding(Calls::Texture::Internal_GetHeight, &Texture_Internal_GetHeight);
    RegisterBinding(Calls::Texture2D::Internal_Create, &Texture2D_Internal_Create);
    RegisterBinding(Calls::Texture2D::get_whiteTexture, &Texture2D_get_whiteTexture);
    RegisterBinding(Calls::Texture2D::GetPixelBilinear, &Texture2D_GetPixelBilinear);
    RegisterBinding(Calls::Texture2D::LoadImage, &Texture2D_LoadImage);
    RegisterBinding(Calls::RenderTexture::Internal_GetWidth, &RenderTexture_Internal_GetWidth);
    RegisterBinding(Calls::RenderTexture::Internal_GetHeight, &RenderTexture_Internal_GetHeight);
}

// The one place where a script's sprite becomes the native one; the Sprite and DataUtility calls
// below all go through it.
const Sprite& SpriteOf(ScriptingObjectPtr sprite) { return ScriptingObjectToNative<Sprite>(sprite); }

void Sprite_get_rect(ScriptingObjectPtr self, MoxelEngine::Rect* result)
{
    // Struct results are written through the result pointer, while the float and object getters
    // return their value directly.
    WriteScriptingValue(result, SpriteOf(self).GetRect());
}

// The native pixels-to-units value is handed out unconverted as the script's pixelsPerUnit.
float Sprite_get_pixelsPerUnit(ScriptingObjectPtr self) { return SpriteOf(self).GetPixelsToUnits(); }

ScriptingObjectRef Sprite_get_texture(ScriptingObjectPtr self)
{
    return NativeToScriptingObject(SpriteOf(self).GetTexture());
}

void Sprite_get_textureRect(ScriptingObjectPtr self, MoxelEngine::Rect* result)
{
    const Sprite& sprite = SpriteOf(self);
    // A tightly packed sprite has no rectangle of its own in the texture, so the call raises
    // instead of writing a result; the caller's value is then left as it was.
    if (sprite.GetRenderData().IsPackedTight())
        RaiseEngineException("Sprite is not rectangle-packed. TextureRect is invalid.");
    WriteScriptingValue(result, sprite.GetRenderData().m_TextureRect);
}

void Sprite_get_border(ScriptingObjectPtr self, MoxelEngine::Vector4* result)
{
    WriteScriptingValue(result, SpriteOf(self).GetBorder());
}

void DataUtility_GetInnerUV(ScriptingObjectPtr sprite, MoxelEngine::Vector4* result)
{
    // Passes on the sprite's own four values; unlike the textureRect getter, this call does not
    // ask how the sprite is packed.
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
    // x and z are the horizontal pair, y and w the vertical one. A border of (4, 2, 6, 3) gives a
    // minimum size of (10, 5), the least that fits both borders with nothing between them.
    const Vector4f& border = SpriteOf(sprite).GetBorder();
    WriteScriptingValue(result, Vector2f(border.x + border.z, border.y + border.w));
}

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

void RegisterTexturesBindings()
{
    // The three groups register separate calls and none reads what another has set up.
    RegisterTextureBindings();
    RegisterSpriteBindings();
    RegisterScreenBindings();
}
}  // namespace

// RegisterTexturesBindings is local to this file, so its address in this descriptor is the way in
// from outside.
MOXEL_BINDING_MODULE(moxel_textures_bindings, &RegisterTexturesBindings);
