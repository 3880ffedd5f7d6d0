// UmbraModule: the occlusion-culling module over the occlusion kit, the
// IUmbra its create callback installs, and the module's registration.
#pragma once

#include "Runtime/Interfaces/IUmbra.h"

struct RuntimeCallbackRegistry;

inline constexpr const char* kDeprecatedOcclusionDataWarning =
    "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.";
inline constexpr const char* kInvalidPortalIndexError = "Invalid portal index";
// The kit's outcome for a query it cannot answer; this kit never gives it.
constexpr int kUmbraOutcomeCannotAnswer = 5;
// Added to the caller's flags of every camera query.
constexpr int kUmbraCameraQueryFlag = 2;

class UmbraModule : public IUmbra
{
public:
    OcclusionKit::Tome* LoadOcclusionData(const uint8_t* bytes, size_t size) override;
    void ReleaseOcclusionData(OcclusionKit::Tome* data) override;
    int GetOcclusionDataSize(const OcclusionKit::Tome* data) override;
    int GetStaticObjectCount(const OcclusionKit::Tome* data) override;
    int GetStaticObjectRendererIndex(const OcclusionKit::Tome* data, int objectIndex) override;
    UmbraQueryBuffer* CreateQueryBuffer() override;
    void ReleaseQueryBuffer(UmbraQueryBuffer* buffer) override;
    OcclusionKit::OcclusionBuffer* GetOcclusionBuffer(OcclusionKit::Visibility* visibility) override;
    OcclusionKit::Visibility* CreateVisibility(const OcclusionKit::Tome* data, int* objectArray,
                                               int32_t memoryLabel) override;
    void ReleaseVisibility(OcclusionKit::Visibility* visibility, bool releaseObjectArray, int32_t memoryLabel) override;
    void SetPortalState(const OcclusionKit::Tome* data, uint32_t* portalStates, int portalIndex, bool open) override;
    uint32_t* CreatePortalStates() override;
    void CullLightsByOcclusion(const LightOcclusionBlock& block, int first, int& count) override;
    int CullShadowCasters(const ShadowCasterOcclusionBlock& block, const JobBlockRange& range,
                          int32_t memoryLabel) override;
    void CombineVisibility(CullResults& results, const OcclusionKit::Tome* data,
                           OcclusionKit::Visibility* const* visibilities, int count) override;
    bool QueryCameraVisibility(OcclusionKit::Visibility* visibility, const SceneCullingParameters& parameters,
                               int queryFlags, int jobIndex, int jobCount) override;
    void QueryShadowCasterVolume(UmbraQueryBuffer* buffer, const OcclusionKit::Visibility* cameraVisibility,
                                 const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                                 const Vector3f* pointPairs, int pairCount) override;
    int FilterByOcclusionBuffer(const AABB* boxes, const OcclusionKit::OcclusionBuffer* buffer, int* list,
                                int count) override;
};

// Puts the module's registration into its place in the built-in module list.
void InstallUmbraModule();
// Three callbacks: the module's create, one that does nothing, and its release.
void RegisterUmbraModule(RuntimeCallbackRegistry& registry);
// Create: a new UmbraModule under the Culling label becomes the engine's
// IUmbra; release frees it and installs none.
void CreateUmbraModule();
void ReleaseUmbraModule();
