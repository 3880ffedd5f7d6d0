// The rename registry and the renames of the engine's own classes.
#include "Runtime/Serialize/FieldRenames.h"

#include <atomic>
#include <map>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Serialize/TypeNamePair.h"

namespace
{
using RenameMap = std::map<TypeNamePair, FieldNameSet, TypeNamePairLess,
                           stl_allocator<std::pair<const TypeNamePair, FieldNameSet>, kMemSerializationId>>;

RenameMap* g_Renames = nullptr;

struct EngineRename
{
    const char* typeName;
    const char* oldName;
    const char* currentName;
};

const EngineRename kEngineRenames[] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"Light", "m_IndirectIntensity", "m_BounceIntensity"},
    {"Projector", "m_IsOrthoGraphic", "m_Orthographic"},
    {"Projector", "m_OrthoGraphicSize", "m_OrthographicSize"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
    {"PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
    {"PlayerSettings", "enableHWStatistics", "submitAnalytics"},
    {"PlayerSettings", "firstStreamedLevelWithResources", "firstStreamedSceneWithResources"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    {"PolygonCollider2D", "m_Poly", "m_Points"},
    {"Joint2D", "m_CollideConnected", "m_EnableCollision"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"AreaEffector2D", "m_ForceDirection", "m_ForceAngle"},
    {"PlatformEffector2D", "m_OneWay", "m_UseOneWay"},
    {"PlatformEffector2D", "m_SideFriction", "m_UseSideFriction"},
    {"PlatformEffector2D", "m_SideBounce", "m_UseSideBounce"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"TerrainCollider", "m_CreateTreeColliders", "m_EnableTreeColliders"},
    // The scripting API's events: stored listeners saved under earlier names.
    {"ArgumentCache", "objectArgument", "m_ObjectArgument"},
    {"ArgumentCache", "objectArgumentAssemblyTypeName", "m_ObjectArgumentAssemblyTypeName"},
    {"ArgumentCache", "intArgument", "m_IntArgument"},
    {"ArgumentCache", "floatArgument", "m_FloatArgument"},
    {"ArgumentCache", "stringArgument", "m_StringArgument"},
    {"PersistentCall", "instance", "m_Target"},
    {"PersistentCall", "methodName", "m_MethodName"},
    {"PersistentCall", "mode", "m_Mode"},
    {"PersistentCall", "arguments", "m_Arguments"},
    {"PersistentCall", "enabled", "m_CallState"},
    {"PersistentCall", "m_Enabled", "m_CallState"},
    {"PersistentCallGroup", "m_Listeners", "m_Calls"},
    {"MoxelEvent", "m_PersistentListeners", "m_PersistentCalls"},
    {"MoxelEvent`1", "m_PersistentListeners", "m_PersistentCalls"},
    {"MoxelEvent`2", "m_PersistentListeners", "m_PersistentCalls"},
    {"MoxelEvent`3", "m_PersistentListeners", "m_PersistentCalls"},
    {"MoxelEvent`4", "m_PersistentListeners", "m_PersistentCalls"},
};

std::atomic<uint32_t> g_RenameGeneration{0};

void CreateRenameRegistry(void*)
{
    g_RenameGeneration.fetch_add(1, std::memory_order_relaxed);
    g_Renames = LabelNewObject<RenameMap>(kMemSerializationId);
    for (const EngineRename& rename : kEngineRenames)
        RegisterFieldRename(rename.typeName, rename.oldName, rename.currentName);
}

void DestroyRenameRegistry(void*)
{
    LabelDeleteObject(g_Renames, kMemSerializationId);
    g_Renames = nullptr;
    g_RenameGeneration.fetch_add(1, std::memory_order_relaxed);
}

StaticInitCleanupEntry g_RenameRegistryEntry(CreateRenameRegistry, DestroyRenameRegistry, 0);
}

void RegisterFieldRename(const char* typeName, const char* oldName, const char* currentName)
{
    if (g_Renames == nullptr || typeName == nullptr || oldName == nullptr || currentName == nullptr)
    {
        LogError("RegisterFieldRename needs the started runtime and three names");
        return;
    }
    (*g_Renames)[TypeNamePair(typeName, currentName)].insert(oldName);
    g_RenameGeneration.fetch_add(1, std::memory_order_relaxed);
}

uint32_t GetFieldRenameGeneration()
{
    return g_RenameGeneration.load(std::memory_order_relaxed);
}

const FieldNameSet* FindFieldRenames(const char* typeName, const char* currentName)
{
    if (g_Renames == nullptr || typeName == nullptr || currentName == nullptr)
        return nullptr;
    const auto found = g_Renames->find(TypeNamePair(typeName, currentName));
    return found != g_Renames->end() ? &found->second : nullptr;
}
