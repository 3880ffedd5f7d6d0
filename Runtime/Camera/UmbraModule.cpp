// The occlusion-culling module: IUmbra over the occlusion kit, and its
// registration in the module callback registry.
#include "Runtime/Camera/UmbraModule.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Platform/OcclusionKit/OcclusionQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/OcclusionCulling.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

namespace
{
using namespace OcclusionKit;

constexpr size_t kKitAlignment = 16;

UmbraModule* g_UmbraModule = nullptr;

// Fills the middle of the three callbacks in RegisterUmbraModule, where this module has nothing to
// do.
void NoUmbraModuleWork() {}

// CullLightsByOcclusion hands the kit the address of the first sphere's x, so any padding or
// reordering in Sphere would shift every value read after it.
static_assert(sizeof(Sphere) == 4 * sizeof(float) && offsetof(Sphere, radius) == 3 * sizeof(float),
              "a sphere is passed to the kit as four floats");

// Turns center and half-size into corners: center (1, 0, 0) with extents (2, 1, 1) gives (-1, -1,
// -1) to (3, 1, 1).
Box BoxOf(const AABB& bounds)
{
    const Vector3f min = bounds.center - bounds.extents;
    const Vector3f max = bounds.center + bounds.extents;
    return Box{{min.x, min.y, min.z}, {max.x, max.y, max.z}};
}

// The cube encloses the whole sphere, so a visibility test on it can keep a light whose sphere
// only just misses the visible space, but does not shrink the light's reach.
Box CubeAround(const Sphere& sphere)
{
    const Vector3f& c = sphere.center;
    const float r = sphere.radius;
    return Box{{c.x - r, c.y - r, c.z - r}, {c.x + r, c.y + r, c.z + r}};
}

// A count of 0 still allocates one element, so empty data yields a real pointer that can be freed
// like the others. The memory is not initialised: callers clear it or construct into it.
template <class T> T* KitAlloc(size_t count, int32_t label)
{
    void* memory = LabelAlloc(std::max<size_t>(count, 1) * sizeof(T), kKitAlignment, label);
    MOXEL_ASSERT(memory != nullptr);
    return static_cast<T*>(memory);
}

// The union of the later lists' entries into the first, in list order;
// `seen` has a bit per possible entry.
void MergeIndexLists(IndexList& into, const IndexList* const* others, int otherCount, uint32_t* seen, int bitCount)
{
    // Only the words that bitCount needs are cleared, which lets CombineVisibility reuse one
    // larger buffer for both of its merges.
    std::memset(seen, 0, static_cast<size_t>(BitWordCount(bitCount)) * sizeof(uint32_t));
    for (int k = 0; k < into.count; ++k)
        SetBit(seen, into.indices[k]);
    for (int list = 0; list < otherCount; ++list)
    {
        for (int k = 0; k < others[list]->count; ++k)
        {
            const int index = others[list]->indices[k];
            if (TestBit(seen, index))
                continue;
            // Marking the index at once also drops repeats within the later lists: {3, 1} merged
            // with {1, 5, 5} gives {3, 1, 5}.
            SetBit(seen, index);
            // CreateVisibility sets the capacity to the number of objects or cells, so a list of
            // distinct valid indices has room for the whole union.
            MOXEL_ASSERT(into.count < into.capacity);
            into.indices[into.count++] = index;
        }
    }
}
}  // namespace

Tome* UmbraModule::LoadOcclusionData(const uint8_t* bytes, size_t size)
{
    // Absent data is not an error and gives null silently; the warning below is kept for bytes
    // that the kit refuses.
    if (bytes == nullptr || size == 0)
        return nullptr;
    Tome* data = LoadData(bytes, size);
    if (data == nullptr)
        LogWarning(kDeprecatedOcclusionDataWarning);
    return data;
}

void UmbraModule::ReleaseOcclusionData(Tome* data) { FreeData(data); }

int UmbraModule::GetOcclusionDataSize(const Tome* data)
{
    MOXEL_ASSERT(data != nullptr);
    return static_cast<int>(data->GetBytes().size());
}

int UmbraModule::GetStaticObjectCount(const Tome* data)
{
    MOXEL_ASSERT(data != nullptr);
    return data->GetObjectCount();
}

int UmbraModule::GetStaticObjectRendererIndex(const Tome* data, int objectIndex)
{
    MOXEL_ASSERT(data != nullptr);
    // A bad object index is answered with -1 rather than asserted, so callers must check for it
    // before using the result as a renderer index.
    if (objectIndex < 0 || objectIndex >= data->GetObjectCount())
        return -1;
    return data->GetObject(objectIndex).userValue;
}

// The buffer comes from the temporary label and ReleaseQueryBuffer frees it under that same label,
// so the two must change together.
UmbraQueryBuffer* UmbraModule::CreateQueryBuffer()
{
    void* memory = LabelAlloc(kQueryBufferSize, kKitAlignment, kMemTempAllocId);
    MOXEL_ASSERT(memory != nullptr);
    InitQueryBuffer(memory, kQueryBufferSize);
    return static_cast<UmbraQueryBuffer*>(memory);
}

void UmbraModule::ReleaseQueryBuffer(UmbraQueryBuffer* buffer)
{
    if (buffer != nullptr)
        LabelFree(buffer, kMemTempAllocId);
}

OcclusionBuffer* UmbraModule::GetOcclusionBuffer(Visibility* visibility)
{
    MOXEL_ASSERT(visibility != nullptr);
    return visibility->buffer;
}

// Builds empty object and cell lists, each with room for everything in the data, and an occlusion
// buffer that keeps a pointer to the data, which must therefore outlive the visibility. The object
// array is the caller's if one is passed, otherwise it comes from the temporary job label;
// everything else uses memoryLabel.
Visibility* UmbraModule::CreateVisibility(const Tome* data, int* objectArray, int32_t memoryLabel)
{
    MOXEL_ASSERT(data != nullptr);
    const int objectCount = data->GetObjectCount();
    const int cellCount = data->GetCellCount();
    int* objects =
        objectArray != nullptr ? objectArray : KitAlloc<int>(static_cast<size_t>(objectCount), kMemTempJobAllocId);
    int* cells = KitAlloc<int>(static_cast<size_t>(cellCount), memoryLabel);
    auto* objectList = new (KitAlloc<IndexList>(1, memoryLabel)) IndexList{objects, objectCount, 0};
    auto* cellList = new (KitAlloc<IndexList>(1, memoryLabel)) IndexList{cells, cellCount, 0};
    auto* buffer = new (KitAlloc<OcclusionBuffer>(1, memoryLabel)) OcclusionBuffer{};
    buffer->tome = data;
    buffer->visibleCells = KitAlloc<uint32_t>(static_cast<size_t>(BitWordCount(cellCount)), memoryLabel);
    // KitAlloc leaves the memory as it was, and stray bits would count as visible cells.
    std::memset(buffer->visibleCells, 0, static_cast<size_t>(BitWordCount(cellCount)) * sizeof(uint32_t));
    return new (KitAlloc<Visibility>(1, memoryLabel)) Visibility{objectList, cellList, buffer};
}

// Takes the same memoryLabel that CreateVisibility was given. Set releaseObjectArray only for an
// array from the temporary job label, because it is freed under that label whatever memoryLabel
// says.
void UmbraModule::ReleaseVisibility(Visibility* visibility, bool releaseObjectArray, int32_t memoryLabel)
{
    if (visibility == nullptr)
        return;
    if (releaseObjectArray)
        LabelFree(visibility->objects->indices, kMemTempJobAllocId);
    // The inner arrays go before the structures that hold their pointers, and the visibility
    // itself goes last.
    LabelFree(visibility->cells->indices, memoryLabel);
    LabelFree(visibility->objects, memoryLabel);
    LabelFree(visibility->cells, memoryLabel);
    LabelFree(visibility->buffer->visibleCells, memoryLabel);
    LabelFree(visibility->buffer, memoryLabel);
    LabelFree(visibility, memoryLabel);
}

void UmbraModule::SetPortalState(const Tome* data, uint32_t* portalStates, int portalIndex, bool open)
{
    if (data == nullptr)
        return;
    // The index is checked before portalStates, so a bad index is logged even when there are no
    // states to change.
    if (portalIndex < 0 || portalIndex >= data->GetPortalCount())
    {
        LogError(kInvalidPortalIndexError);
        return;
    }
    // The scene lists none of the data's portals: every portal stays open.
    if (portalStates == nullptr)
        return;
    if (open)
        SetBit(portalStates, portalIndex);
    else
        ClearBit(portalStates, portalIndex);
}

// Returns one bit per portal of the data, set for open, in an array the caller must free under the
// Culling label. Null means that there is no scene, no data or no portals to track.
uint32_t* UmbraModule::CreatePortalStates()
{
    SceneSettings* settings = GetSceneSettings();
    if (settings == nullptr)
        return nullptr;
    const Tome* data = settings->GetOcclusionData();
    const std::vector<PPtr<OcclusionPortal>>& portals = settings->GetPortals();
    if (data == nullptr || data->GetPortalCount() == 0 || portals.empty())
        return nullptr;
    const size_t words = static_cast<size_t>(BitWordCount(data->GetPortalCount()));
    uint32_t* states = KitAlloc<uint32_t>(words, kMemCullingId);
    // A cleared bit is the closed state, as in SetPortalState; the loop below sets only the bits
    // of portals found open.
    std::memset(states, 0, words * sizeof(uint32_t));
    // The data numbers the static renderers first, then the portals; a
    // position outside the scene's portal list names no portal.
    const int64_t staticRendererCount = static_cast<int64_t>(settings->GetStaticRenderers().size());
    for (int index = 0; index < data->GetPortalCount(); ++index)
    {
        // With 10 static renderers, a user value of 11 is portal 1 of the scene's list, and a user
        // value of 4 gives -6 and is skipped. The 64-bit types let the difference go negative.
        const int64_t position = static_cast<int64_t>(data->GetPortal(index).userValue) - staticRendererCount;
        if (position < 0 || position >= static_cast<int64_t>(portals.size()))
            continue;
        auto* portal = DynamicObjectCast<OcclusionPortal>(
            InstanceIDToObject(portals[static_cast<size_t>(position)].GetInstanceID()));
        if (portal == nullptr)
            continue;
        // Done before the open test, so that a closed portal also learns its index in the data.
        portal->SetPortalIndex(index);
        if (portal->IsOpenForCulling())
            SetBit(states, index);
    }
    return states;
}

// Filters the count lights that start at visible + first, in place, and writes the new count back.
// Lights first face a box test against the camera's occlusion buffer; those with shadows then go
// through a second query against the visible cells.
void UmbraModule::CullLightsByOcclusion(const LightOcclusionBlock& block, int first, int& count)
{
    if (!block.useOcclusionCulling)
        return;
    MOXEL_ASSERT(block.data != nullptr && block.sharedVisibility != nullptr);
    const OcclusionBuffer& buffer = *block.sharedVisibility->buffer;
    int* lights = block.visible + first;
    int kept = 0;
    std::vector<int> withoutShadows;
    for (int k = 0; k < count; ++k)
    {
        const int light = lights[k];
        if (!IsBoxVisible(buffer, CubeAround(block.spheres[light])))
            continue;
        // Writing while reading is fine here because kept never passes k. If lights {4, 7, 9, 2}
        // lose 9 to the box test and 7 has no shadows, this leaves {4, 2} in front and {7} aside.
        if (block.shadowFlags[light] != 0)
            lights[kept++] = light;
        else
            withoutShadows.push_back(light);
    }
    kept = QueryLocalLights(*block.data, &block.spheres[0].center.x, lights, kept, *block.sharedVisibility->cells);
    // The lights without shadows go behind the remaining shadowed ones, so the list's order can
    // change: the example above ends as {4, 2, 7} if the query keeps both.
    std::copy(withoutShadows.begin(), withoutShadows.end(), lights + kept);
    count = kept + static_cast<int>(withoutShadows.size());
}

// Writes the casters within the range to the front of block.output and returns how many there are.
// Node list 0 is answered by one query over the data's objects; any other list is tested box by
// box.
int UmbraModule::CullShadowCasters(const ShadowCasterOcclusionBlock& block, const JobBlockRange& range,
                                   int32_t memoryLabel)
{
    MOXEL_ASSERT(block.data != nullptr && block.queryBuffer != nullptr && block.output != nullptr);
    const auto first = static_cast<int>(range.startIndex);
    const int end = first + static_cast<int>(range.rangeSize);
    int count = 0;
    if (block.nodeList == 0)
    {
        // Sized for every object, since the query knows nothing of the range and may report
        // casters outside it.
        int* casters = KitAlloc<int>(static_cast<size_t>(block.data->GetObjectCount()), memoryLabel);
        const int found = QueryShadowCasters(block.queryBuffer, *block.data, casters);
        for (int k = 0; k < found; ++k)
        {
            // For a range starting at 10 with size 5, casters {3, 11, 14, 20} leave {11, 14}.
            if (casters[k] >= first && casters[k] < end)
                block.output[count++] = casters[k];
        }
        LabelFree(casters, memoryLabel);
        return count;
    }
    for (int index = first; index < end; ++index)
    {
        if (IsShadowCasterVisible(block.queryBuffer, *block.data, BoxOf(block.boxes[index])))
            block.output[count++] = index;
    }
    return count;
}

// Merges the results of several visibilities into the first one, which is changed; the others are
// only read and remain the caller's to release.
void UmbraModule::CombineVisibility(CullResults& results, const Tome* data, Visibility* const* visibilities, int count)
{
    MOXEL_ASSERT(data != nullptr && count > 0);
    Visibility& merged = *visibilities[0];
    if (count > 1)
    {
        std::vector<const IndexList*> objectLists;
        std::vector<const IndexList*> cellLists;
        for (int k = 1; k < count; ++k)
        {
            objectLists.push_back(visibilities[k]->objects);
            cellLists.push_back(visibilities[k]->cells);
        }
        // One scratch bit set serves both merges, so it takes the larger size: 100 objects and 260
        // cells need 260 bits.
        const int bits = std::max(data->GetObjectCount(), data->GetCellCount());
        uint32_t* seen = KitAlloc<uint32_t>(static_cast<size_t>(BitWordCount(bits)), kMemTempJobAllocId);
        MergeIndexLists(*merged.objects, objectLists.data(), count - 1, seen, data->GetObjectCount());
        MergeIndexLists(*merged.cells, cellLists.data(), count - 1, seen, data->GetCellCount());
        LabelFree(seen, kMemTempJobAllocId);
        for (int k = 1; k < count; ++k)
            CombineOcclusionBuffers(*merged.buffer, *visibilities[k]->buffer);
    }
    // Also needed for a single visibility, where nothing is merged. Only the count is stored here;
    // the indices stay in the merged object list.
    results.visibleIndices.visibleCount[kRendererListStatic] = merged.objects->count;
}

// True means that the kit could not answer the query, not that anything is visible; what was found
// goes into visibility.
bool UmbraModule::QueryCameraVisibility(Visibility* visibility, const SceneCullingParameters& parameters,
                                        int queryFlags, int jobIndex, int jobCount)
{
    MOXEL_ASSERT(visibility != nullptr && parameters.occlusionData != nullptr);
    QueryCamera camera;
    std::memcpy(camera.worldToClip, parameters.worldToClip.m_Data, sizeof(camera.worldToClip));
    camera.position[0] = parameters.cameraPosition.x;
    camera.position[1] = parameters.cameraPosition.y;
    camera.position[2] = parameters.cameraPosition.z;
    const Plane* planes = parameters.GetCullingPlanes();
    // The planes after the frustum's own are passed as extra clip planes. A list two planes longer
    // than the frustum gives 2, a shorter one gives 0, and those beyond the kit's limit are
    // dropped.
    camera.extraPlaneCount =
        std::clamp(parameters.GetCullingPlaneCount() - OcclusionKit::kFrustumPlaneCount, 0, kMaxExtraClipPlanes);
    for (int k = 0; k < camera.extraPlaneCount; ++k)
    {
        const Plane& plane = planes[OcclusionKit::kFrustumPlaneCount + k];
        camera.extraPlanes[k] = ClipPlane{{plane.normal.x, plane.normal.y, plane.normal.z}, plane.distance};
    }
    // Each call allocates its own work memory, so calls for different job indices do not share
    // scratch space.
    void* workMemory = LabelAlloc(kQueryWorkMemorySize, kKitAlignment, kMemTempJobAllocId);
    MOXEL_ASSERT(workMemory != nullptr);
    const Query query(*parameters.occlusionData, parameters.portalStates, workMemory, kQueryWorkMemorySize);
    const int outcome =
        query.QueryCameraVisibility(camera, queryFlags | kUmbraCameraQueryFlag, *visibility, jobIndex, jobCount);
    LabelFree(workMemory, kMemTempJobAllocId);
    return outcome == kUmbraOutcomeCannotAnswer;
}

// Reads the camera's visible cells, so the camera query, and any merge of its parts, must come
// first. CullShadowCasters then tests against the volume through the query buffer. The point pairs
// are not used.
void UmbraModule::QueryShadowCasterVolume(UmbraQueryBuffer* buffer, const Visibility* cameraVisibility,
                                          const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                                          const Vector3f* /*pointPairs*/, int /*pairCount*/)
{
    MOXEL_ASSERT(buffer != nullptr && cameraVisibility != nullptr && parameters.occlusionData != nullptr);
    const float direction[3] = {lightDirection.x, lightDirection.y, lightDirection.z};
    BuildShadowCasterVolume(buffer, *parameters.occlusionData, *cameraVisibility->cells, direction);
}

int UmbraModule::FilterByOcclusionBuffer(const AABB* boxes, const OcclusionBuffer* buffer, int* list, int count)
{
    MOXEL_ASSERT(buffer != nullptr);
    // The list holds indices into boxes, not positions, so the array must reach the largest index
    // listed.
    return CompactIndexList(list, count, [&](int index) { return IsBoxVisible(*buffer, BoxOf(boxes[index])); });
}

void InstallUmbraModule() { SetBuiltinModuleRegistration(BuiltinModule::kOcclusionCulling, &RegisterUmbraModule); }

void RegisterUmbraModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoUmbraModuleWork, &CreateUmbraModule, &ReleaseUmbraModule);
}

void CreateUmbraModule()
{
    // A second create would overwrite the only pointer through which ReleaseUmbraModule frees the
    // first module.
    MOXEL_ASSERT_MSG(g_UmbraModule == nullptr, "The occlusion-culling module is created twice");
    g_UmbraModule = LabelNewObject<UmbraModule>(kMemCullingId);
    SetIUmbra(g_UmbraModule);
}

void ReleaseUmbraModule()
{
    // The interface is cleared before the module is freed, so it never points at freed memory, and
    // only if it is still this module, so another installed one stays.
    if (GetIUmbra() == g_UmbraModule)
        SetIUmbra(nullptr);
    LabelDeleteObject(g_UmbraModule, kMemCullingId);
    // Lets CreateUmbraModule pass its assert if the module is created again.
    g_UmbraModule = nullptr;
}
