// The temporary render-texture pool: request matching, reuse in release
// order, collection by age and the final clean-up.
#include "Runtime/Textures/RenderBufferManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
RenderBufferManager* g_RenderBufferManager = nullptr;
constexpr int kTemporaryAwakeMode = 4;
// Hide and do not save: the engine's own object, not a scene's.
constexpr uint32_t kTemporaryHideFlags = 61;
constexpr uint32_t kEntryPageSize = 32768;
constexpr int kPoolClamp = 1;

// Turns the two "default" requests into the device's concrete format, with fixed fallbacks when
// there is no device; other values pass through. Pooled textures are created with the resolved
// value, so requests must be resolved before they can match one.
int ResolvePoolFormat(int format)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (format == kRTFormatDefaultHDR)
        return device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : 2;
    if (format == kRTFormatDefault)
        return device != nullptr ? device->GetDefaultRenderTextureFormat() : 0;
    return format;
}

// A requested size below 1 from the camera's target size: -n divides it by n.
int SizeFromCamera(int requested, int cameraSize) { return requested < 0 ? cameraSize / -requested : cameraSize; }
}  // namespace

// The free list is a ring through m_FreeHead, which points at itself when empty. Linking and
// unlinking therefore need no null checks, and entries hold the head's address, so the manager
// must stay where it was built.
RenderBufferManager::RenderBufferManager()
    : m_FreeHead{&m_FreeHead, &m_FreeHead, 0, 0},
      m_EntryPool("mempoolalloc", sizeof(FreeEntry), kEntryPageSize, kMemPoolAllocId, 16)
{}

RenderBufferManager::~RenderBufferManager() { Cleanup(); }

// The entry's memory goes back to the pool here, so callers must read its texture ID and next
// pointer beforehand.
void RenderBufferManager::Unlink(FreeEntry* entry)
{
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    m_EntryPool.Deallocate(entry);
    --m_FreeCount;
}

// Walks from the oldest release to the newest and takes the first exact match. Nothing is resized
// or converted: a 512 x 512 texture never serves a 256 x 256 request.
RenderTexture* RenderBufferManager::TakeFree(int width, int height, int depthFormat, int colorFormat, int dimension,
                                             bool srgb, uint32_t flags, int antiAliasing)
{
    const bool depthVariant = (flags & kFlagDepthSurfaceVariant) != 0;
    for (FreeEntry* entry = m_FreeHead.next; entry != &m_FreeHead; entry = entry->next)
    {
        // Entries hold instance IDs, not pointers, so a texture destroyed elsewhere resolves to
        // null and is skipped. Its entry stays until GarbageCollect or Cleanup removes it.
        auto* texture = DynamicObjectCast<RenderTexture>(Object::IDToPointer(entry->texture));
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGB() != srgb || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetDepthSurfaceVariant() != depthVariant || texture->GetWidth() != width ||
            texture->GetHeight() != height)
            continue;
        // The ID is copied into the taken set before Unlink frees the entry that holds it.
        m_Taken.insert(entry->texture);
        Unlink(entry);
        // The previous user may have changed the sampling settings, so they return to defaults
        // with clamp and no anisotropy before being applied.
        texture->GetSettings().Reset();
        texture->GetSettings().m_WrapMode = kPoolClamp;
        texture->GetSettings().m_Aniso = 0;
        texture->ApplySettings();
        texture->SetDiscardOnReuse((flags & kFlagDiscardOnReuse) != 0);
        if ((flags & kFlagDiscardOnReuse) != 0)
            texture->DiscardContents();
        return texture;
    }
    return nullptr;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  uint32_t flags, int readWrite, int antiAliasing)
{
    colorFormat = ResolvePoolFormat(colorFormat);
    // With readWrite 0 the active colour space decides; 2 asks for sRGB in either. The default HDR
    // format is never marked sRGB, even when requested.
    const bool linear = readWrite == 2 || (readWrite == 0 && IsActiveColorSpaceLinear());
    const bool srgb = linear && colorFormat != ResolvePoolFormat(kRTFormatDefaultHDR);
    const bool cube = (flags & kFlagCube) != 0;
    if (width < 1 || height < 1)
    {
        // Relative sizes need a camera. Against a 1920 x 1080 target, a request of -2 x -2 becomes
        // 960 x 540, and 0 x 0 becomes the full target.
        const Camera* camera = GetRenderManager().GetCurrentCamera();
        if (cube || camera == nullptr)
            return nullptr;
        const RectInt target = camera->GetTargetPixelRect();
        width = SizeFromCamera(width, target.width);
        height = SizeFromCamera(height, target.height);
    }
    if (cube && (width != height || !IsPowerOfTwo(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    const int dimension = cube ? kTextureDimensionCube : kTextureDimension2D;
    // Reuse is tried only after sizes and format are final, since TakeFree compares them exactly.
    if (RenderTexture* reused = TakeFree(width, height, depthFormat, colorFormat, dimension, srgb, flags, antiAliasing))
        return reused;

    // The counter only numbers texture names; it also advances when creation then fails, and reuse
    // leaves it alone.
    ++m_CreatedCount;
    RenderTexture* texture = ProduceObject<RenderTexture>(0, kMemBaseObjectId);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kTemporaryHideFlags);
    texture->SetName(FormatString("TempBuffer %d %ix%i", m_CreatedCount, width, height).c_str());
    // The whole description is set before AwakeFromLoad, and these are the values TakeFree later
    // compares.
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGB(srgb);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceVariant((flags & kFlagDepthSurfaceVariant) != 0);
    texture->AwakeFromLoad(kTemporaryAwakeMode);
    // Membership in this set is what lets ReleaseTempBuffer accept the texture later.
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const int32_t id = texture->GetInstanceID();
    // Erasing both tests and removes ownership, so releasing the same texture twice fails the
    // second time and cannot put it in the free list twice.
    if (m_Taken.erase(id) == 0)
    {
        LogError("Attempting to release RenderTexture that were not gotten as a temp buffer", 0, id);
        return;
    }
    auto* entry = static_cast<FreeEntry*>(m_EntryPool.Allocate(sizeof(FreeEntry)));
    // The texture has already left the taken set, so without a list entry the pool would lose
    // track of it; it is destroyed instead.
    if (entry == nullptr)
    {
        DestroySingleObject(texture);
        return;
    }
    *entry = FreeEntry{m_FreeHead.previous, &m_FreeHead, m_CurrentFrame, id};
    // Entries join at the tail, which keeps release order. The old tail must be linked forward
    // before the head's previous pointer is overwritten.
    m_FreeHead.previous->next = entry;
    m_FreeHead.previous = entry;
    ++m_FreeCount;
}

void RenderBufferManager::GarbageCollect(int maxAge)
{
    ++m_CurrentFrame;
    for (FreeEntry* entry = m_FreeHead.next; entry != &m_FreeHead;)
    {
        // Unlink frees the entry, so its successor is read first.
        FreeEntry* next = entry->next;
        // The subtraction is unsigned and survives counter wrap-around. With maxAge 15, a texture
        // released in frame 100 is kept through frame 115 and destroyed in frame 116; a negative
        // age also counts as expired.
        const auto age = static_cast<int32_t>(m_CurrentFrame - entry->releaseFrame);
        if (age > maxAge || age < 0)
        {
            if (Object* texture = Object::IDToPointer(entry->texture))
                DestroySingleObject(texture);
            Unlink(entry);
        }
        entry = next;
    }
}

// Textures still handed out are destroyed too, so pointers held by callers are invalid afterwards.
// The destructor runs this as well, and a second call finds both collections empty.
void RenderBufferManager::Cleanup()
{
    for (int32_t id : m_Taken)
        if (Object* texture = Object::IDToPointer(id))
            DestroySingleObject(texture);
    m_Taken.clear();
    while (m_FreeHead.next != &m_FreeHead)
    {
        FreeEntry* entry = m_FreeHead.next;
        if (Object* texture = Object::IDToPointer(entry->texture))
            DestroySingleObject(texture);
        Unlink(entry);
    }
}

void CreateRenderBufferManager()
{
    // A repeated call keeps the existing pool and its textures.
    if (g_RenderBufferManager == nullptr)
        g_RenderBufferManager = LabelNewObject<RenderBufferManager>(kMemTextureId);
}

void DestroyRenderBufferManager()
{
    // Deletion runs Cleanup through the destructor while the global pointer is still set; it
    // becomes null only afterwards.
    LabelDeleteObject(g_RenderBufferManager, kMemTextureId);
    g_RenderBufferManager = nullptr;
}

RenderBufferManager* GetRenderBufferManager() { return g_RenderBufferManager; }
