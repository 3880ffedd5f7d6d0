// Texture, Texture2D, RenderTexture and WebCamTexture bindings.
#include "Runtime/Bindings/BindingGroups.h"

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/InternalCalls/RenderTextureCalls.h"
#include "Runtime/InternalCalls/ScriptValueTypes.h"
#include "Runtime/InternalCalls/Texture2DCalls.h"
#include "Runtime/InternalCalls/TextureCalls.h"
#include "Runtime/InternalCalls/WebCamTextureCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Video/WebCamTexture.h"

namespace
{
// clang-format off
constexpr char kNotReadableMessage[] = "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the Texture Import Settings.";
// clang-format on

int32_t Texture_Internal_GetWidth(ScriptingObjectPtr texture)
{
    // Goes through GetDataWidth, while the RenderTexture binding further down calls GetWidth; the
    // two are registered as separate calls, so a change to one does not reach the other.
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
    // The native object is made first and tied to the script object only in the last step, so a
    // failure in between leaves the script object unbound.
    auto& texture = static_cast<Texture2D&>(ProduceNativeForScripting(Texture2D::kClassID));
    const int flags = mipmap ? Texture2D::kMipmapFlag : 0;
    if (!texture.InitTexture(width, height, format, flags, 1, reinterpret_cast<intptr_t>(nativeTex)))
    {
        DestroySingleObject(&texture);
        // The code relies on this call not returning: past this block the destroyed texture would
        // be used and bound.
        RaiseEngineException("Failed to create texture because of invalid parameters.");
    }
    // Set once initialisation has succeeded and before the awake step, so the colour space is
    // already stored when that step runs.
    texture.SetStoredColorSpace(linear ? Texture::kColorSpaceLinear : Texture::kColorSpaceSRGB);
    BindAndAwakeFromScripting(self, texture);
}

ScriptingObjectRef Texture2D_get_whiteTexture() { return NativeToScriptingObject(GetBuiltinWhiteTexture()); }

void Texture2D_GetPixelBilinear(ScriptingObjectPtr self, float u, float v, MoxelEngine::Color* result)
{
    const Texture2D& texture = ScriptingObjectToNative<Texture2D>(self);
    // Tested before any pixel is read. An unreadable texture ends in an exception carrying its
    // name, and the result is not written.
    if (!texture.IsReadable())
        RaiseEngineException(kNotReadableMessage, texture.GetName());
    WriteScriptingValue(result, texture.GetPixelBilinear(0, u, v));
}

// Block-compressed textures ask for a compressed result.
int LoadOptionFor(const Texture2D& texture)
{
    const int format = texture.GetTextureFormat();
    const bool compressed = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    // Both conditions must hold: a DXT5 texture with at least one image gives kLoadCompressed,
    // while the same format without images, or a format other than these three, gives 0.
    return texture.GetImageCount() > 0 && compressed ? Texture2D::kLoadCompressed : 0;
}

// A null array loads as no data: the error image.
bool Texture2D_LoadImage(ScriptingObjectPtr self, ScriptingArrayPtr data)
{
    Texture2D& texture = ScriptingObjectToNative<Texture2D>(self);
    // Only a view of the bytes, so it must not be kept past this call. Without a scripting manager
    // it stays empty, and LoadImage still runs, with a size of 0.
    std::span<const uint8_t> bytes;
    if (const ScriptingManager* manager = GetScriptingManager())
        bytes = ScriptingArrayInPlace<const uint8_t>(data, manager->GetCommonClasses().byte);
    // The option is worked out before LoadImage starts, so it follows the format the texture had
    // before this load.
    return texture.LoadImage(bytes.data(), bytes.size(), LoadOptionFor(texture));
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObjectPtr texture)
{
    return ScriptingObjectToNative<RenderTexture>(texture).GetWidth();
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObjectPtr texture)
{
    return ScriptingObjectToNative<RenderTexture>(texture).GetHeight();
}
void WebCamTexture_Play(ScriptingObjectPtr self) { ScriptingObjectToNative<WebCamTexture>(self).Play(); }
}  // namespace

// The width and height functions share one signature, so a swapped pair here would still compile;
// check each call against its function by eye.
void RegisterTextureBindings()
{
    RegisterBinding(Calls::Texture::Internal_GetWidth, &Texture_Internal_GetWidth);
    RegisterBinding(Calls::Texture::Internal_GetHeight, &Texture_Internal_GetHeight);
    RegisterBinding(Calls::Texture2D::Internal_Create, &Texture2D_Internal_Create);
    RegisterBinding(Calls::Texture2D::get_whiteTexture, &Texture2D_get_whiteTexture);
    RegisterBinding(Calls::Texture2D::GetPixelBilinear, &Texture2D_GetPixelBilinear);
    RegisterBinding(Calls::Texture2D::LoadImage, &Texture2D_LoadImage);
    RegisterBinding(Calls::RenderTexture::Internal_GetWidth, &RenderTexture_Internal_GetWidth);
    RegisterBinding(Calls::RenderTexture::Internal_GetHeight, &RenderTexture_Internal_GetHeight);
    RegisterBinding(Calls::WebCamTexture::Play, &WebCamTexture_Play);
}
