// The managed halves of Texture and Texture2D.
#include "Managed/Engine/Texture.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/Texture2DCalls.h"
#include "Runtime/InternalCalls/TextureCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;

// Forwards texture creation, size queries, sampling and image loading to the engine's internal
// calls and keeps no texture state of its own. Create allocates the script object first and then
// passes it to Internal_Create to be set up. The const members cast their constness away, because
// the calls take a non-const object.
constexpr TextureFormat kConstructedFormat = TextureFormat::ARGB32;
}  // namespace

int32_t Texture::width() const { return Internal_GetWidth(const_cast<Texture*>(this)); }

int32_t Texture::height() const { return Internal_GetHeight(const_cast<Texture*>(this)); }

int32_t Texture::Internal_GetWidth(Texture* texture) { return Calls::Texture::Internal_GetWidth(texture); }

int32_t Texture::Internal_GetHeight(Texture* texture) { return Calls::Texture::Internal_GetHeight(texture); }

Ref<Texture2D> Texture2D::Create(int32_t width, int32_t height)
{
    Ref<Texture2D> created = ostrac::New<Texture2D>();
    // The object has to exist before this call, which takes it as receiver. If the call raises,
    // the return below is not reached and the caller gets no texture.
    Internal_Create(created.Get(), width, height, kConstructedFormat, true, false, nullptr);
    return created;
}

void Texture2D::Internal_Create(Texture2D* texture, int32_t width, int32_t height, TextureFormat format, bool mipmap,
                                bool linear, void* nativeTex)
{
    // The format crosses as its plain number, so ARGB32 arrives as 5.
    Calls::Texture2D::Internal_Create(texture, width, height, static_cast<int32_t>(format), mipmap, linear, nativeTex);
}

Ref<Texture2D> Texture2D::whiteTexture() { return ostrac::CastTo<Texture2D>(Calls::Texture2D::get_whiteTexture()); }

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    Color result{};
    Calls::Texture2D::GetPixelBilinear(const_cast<Texture2D*>(this), u, v, &result);
    return result;
}

bool Texture2D::LoadImage(ostrac::ArrayBase* data) { return Calls::Texture2D::LoadImage(this, data); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Texture, MoxelEngine::Object) {}
MOXEL_ENGINE_CLASS(MoxelEngine::Texture2D, MoxelEngine::Texture) {}
