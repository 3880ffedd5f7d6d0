// The managed halves of Texture and Texture2D.
#include "Managed/Engine/Texture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;

constexpr TextureFormat kConstructedFormat = TextureFormat::ARGB32;
}  // namespace

int32_t Texture::width() const { return Internal_GetWidth(const_cast<Texture*>(this)); }

int32_t Texture::height() const { return Internal_GetHeight(const_cast<Texture*>(this)); }

int32_t Texture::Internal_GetWidth(Texture* texture)
{
    static InternalCall<int32_t(ostrac::Object*)> call("MoxelEngine.Texture::Internal_GetWidth(MoxelEngine.Texture)");
    return call(texture);
}

int32_t Texture::Internal_GetHeight(Texture* texture)
{
    static InternalCall<int32_t(ostrac::Object*)> call("MoxelEngine.Texture::Internal_GetHeight(MoxelEngine.Texture)");
    return call(texture);
}

Ref<Texture2D> Texture2D::Create(int32_t width, int32_t height)
{
    Ref<Texture2D> created = ostrac::New<Texture2D>();
    Internal_Create(created.Get(), width, height, kConstructedFormat, true, false, nullptr);
    return created;
}

void Texture2D::Internal_Create(Texture2D* texture, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, void* nativeTex)
{
    static InternalCall<void(ostrac::Object*, int32_t, int32_t, int32_t, bool, bool, void*)> call(
        "MoxelEngine.Texture2D::Internal_Create(MoxelEngine.Texture2D,System.Int32,System.Int32,"
        "MoxelEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)");
    call(texture, width, height, static_cast<int32_t>(format), mipmap, linear, nativeTex);
}

Ref<Texture2D> Texture2D::whiteTexture()
{
    static InternalCall<Ref<ostrac::Object>()> call("MoxelEngine.Texture2D::get_whiteTexture()");
    return ostrac::CastTo<Texture2D>(call());
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    static InternalCall<void(ostrac::Object*, float, float, Color*)> call(
        "MoxelEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)");
    Color result{};
    call(const_cast<Texture2D*>(this), u, v, &result);
    return result;
}

bool Texture2D::LoadImage(ostrac::ArrayBase* data)
{
    static InternalCall<bool(ostrac::Object*, ostrac::ArrayBase*)> call(
        "MoxelEngine.Texture2D::LoadImage(System.Byte[])");
    return call(this, data);
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Texture, MoxelEngine::Object, "Texture") {}
MOXEL_ENGINE_CLASS(MoxelEngine::Texture2D, MoxelEngine::Texture, "Texture2D") {}
