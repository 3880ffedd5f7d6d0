// UIDrawCall: draws one material's share of a panel. It turns the gathered
// streams into an indexed mesh of quads, alternating between two meshes so
// a fill never rewrites the mesh handed over in the previous one, and owns
// the material variants the panel's settings ask for: a copy on the
// clipping shader and a depth-only material drawn first.
#pragma once

#include <cstdint>

#include "Managed/Engine/Material.h"
#include "Managed/Engine/Mesh.h"
#include "Managed/Engine/MeshFilter.h"
#include "Managed/Engine/MeshRenderer.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Core/UIGeometry.h"

namespace toolkit
{
class UIDrawCall : public MonoBehaviour
{
public:
    enum class Clipping : int32_t
    {
        None = 0,
        HardClip = 1,
        AlphaClip = 2,
        SoftClip = 3,
    };

    bool depthPass() const { return mDepthPass; }
    void set_depthPass(bool value);
    const Ref<Transform>& cachedTransform();
    const Ref<Material>& material() const { return mSharedMat; }
    void set_material(const Ref<Material>& value) { mSharedMat = value; }
    // Two per quad of the latest fill.
    int32_t triangles() const;
    Clipping clipping() const { return mClipping; }
    void set_clipping(Clipping value);
    // Centre x, y, half width, half height in the panel's space.
    Vector4 clipRange() const { return mClipRange; }
    void set_clipRange(const Vector4& value) { mClipRange = value; }
    Vector2 clipSoftness() const { return mClipSoft; }
    void set_clipSoftness(const Vector2& value) { mClipSoft = value; }

    // norms and tans may be none.
    void Set(BetterList<Vector3>& verts, BetterList<Vector3>* norms, BetterList<Vector4>* tans,
             BetterList<Vector2>& uvs, BetterList<Color32>& cols);

    void OnWillRenderObject();
    void OnDestroy();

    // The clipped copy and the depth material, when there are any.
    Ref<Material> clippedMaterial() const { return mClippedMat; }
    Ref<Material> depthMaterial() const { return mDepthMat; }
    // The mesh of the latest fill.
    Ref<Mesh> latestMesh() const { return mEven ? mMesh0 : mMesh1; }

    static constexpr int32_t kMaxVertices = 65000;
    static constexpr char kQuadError[] = "UIWidgets must fill the buffer with 4 vertices per quad. Found ";
    static constexpr char kTooManyError[] = "Too many vertices on one panel: ";
    static constexpr char kDepthShaderName[] = "Unlit/Depth Cutout";
    static constexpr char kClipSharpnessName[] = "_ClipSharpness";

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<Mesh> GetMesh(bool& rebuildIndices, int32_t vertexCount);
    void UpdateMaterials();
    void ClearMesh();

    Ref<Transform> mTrans;
    Ref<Material> mSharedMat;
    Ref<Mesh> mMesh0;
    Ref<Mesh> mMesh1;
    Ref<MeshFilter> mFilter;
    Ref<MeshRenderer> mRen;
    Clipping mClipping = Clipping::None;
    Vector4 mClipRange{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2 mClipSoft{0.0f, 0.0f};
    Ref<Material> mClippedMat;
    Ref<Material> mDepthMat;
    ostrac::Array<int32_t> mIndices;
    bool mDepthPass = false;
    bool mReset = true;
    bool mEven = true;
};
}  // namespace toolkit
