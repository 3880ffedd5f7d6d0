/*
 * Turns vertex streams into a mesh of quads and keeps the renderer's materials in step with the
 * clipping and depth settings. Set checks the streams, makes sure a filter and a renderer exist,
 * then fills whichever of the two meshes GetMesh picks. The setters for clipping and depth pass
 * store the value and raise mReset; OnWillRenderObject acts on it through UpdateMaterials, then
 * writes the clip values to the clipped copy. The index array is kept between fills and serves
 * both meshes.
 */
#include "Managed/Toolkit/Core/UIDrawCall.h"

#include <cmath>
#include <string>

#include "Managed/Engine/HideFlags.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
namespace
{
// Indexed by the value of Clipping, so the order must follow the enum; the assertion below catches
// a missing entry but not a swapped one.
constexpr const char* kClipSuffixes[] = {"", " (HardClip)", " (AlphaClip)", " (SoftClip)"};
static_assert(std::size(kClipSuffixes) == static_cast<size_t>(UIDrawCall::Clipping::SoftClip) + 1);
// The edge sharpness of an axis without a soft border.
constexpr float kHardEdge = 1000.0f;

void EraseAll(std::string& text, const std::string& part)
{
    // The search starts again from the front after each cut, so a match formed by the joined ends
    // is removed too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
}

ostrac::Array<Ref<Material>> MaterialArray(std::initializer_list<Material*> materials)
{
    ostrac::Array<Ref<Material>> array = ostrac::Array<Ref<Material>>::Create(static_cast<int32_t>(materials.size()));
    int32_t i = 0;
    for (Material* material : materials)
        array[i++] = Ref<Material>(material);
    return array;
}
}  // namespace

void UIDrawCall::set_depthPass(bool value)
{
    if (mDepthPass == value)
        return;
    mDepthPass = value;
    mReset = true;
}

void UIDrawCall::set_clipping(Clipping value)
{
    if (mClipping == value)
        return;
    mClipping = value;
    mReset = true;
}

const Ref<Transform>& UIDrawCall::cachedTransform()
{
    if (!Alive(mTrans))
        mTrans = transform();
    return mTrans;
}

int32_t UIDrawCall::triangles() const
{
    // A quad has four vertices and two triangles, so half the vertex count is the answer: 8
    // vertices give 4.
    const Ref<Mesh> mesh = latestMesh();
    return Alive(mesh) ? mesh->vertexCount() >> 1 : 0;
}

void UIDrawCall::ClearMesh()
{
    // The filter holds the mesh of the latest fill; asking the filter for
    // its mesh would give it a copy of its own.
    if (const Ref<Mesh> mesh = latestMesh(); Alive(mFilter) && Alive(mesh))
        mesh->Clear();
}

void UIDrawCall::Set(BetterList<Vector3>& verts, BetterList<Vector3>* norms, BetterList<Vector4>* tans,
                     BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    const int32_t count = verts.size;
    if (count <= 0 || uvs.size != count || cols.size != count || count % 4 != 0)
    {
        // The latest mesh is emptied so that rejected streams do not leave the previous quads on
        // screen.
        ClearMesh();
        Debug::LogError((std::string(kQuadError) + std::to_string(count)).c_str());
        return;
    }
    if (!Alive(mFilter))
    {
        mFilter = gameObject()->GetComponent<MeshFilter>();
        if (!Alive(mFilter))
            mFilter = gameObject()->AddComponent<MeshFilter>();
    }
    if (!Alive(mRen))
    {
        mRen = gameObject()->GetComponent<MeshRenderer>();
        if (!Alive(mRen))
        {
            // A renderer added here has no material yet, so UpdateMaterials runs at once instead
            // of waiting for mReset.
            mRen = gameObject()->AddComponent<MeshRenderer>();
            UpdateMaterials();
        }
    }
    if (count >= kMaxVertices)
    {
        ClearMesh();
        Debug::LogError((std::string(kTooManyError) + std::to_string(count)).c_str());
        return;
    }
    // Six indices per quad: 8 vertices give (8 >> 1) * 3 = 12 indices, 0 1 2 2 3 0 for the first
    // quad and 4 5 6 6 7 4 for the second.
    const int32_t indexCount = (count >> 1) * 3;
    bool rebuildIndices = !mIndices || mIndices.Length() != indexCount;
    if (rebuildIndices)
    {
        mIndices = ostrac::Array<int32_t>::Create(indexCount);
        int32_t index = 0;
        for (int32_t i = 0; i < count; i += 4)
        {
            mIndices[index++] = i;
            mIndices[index++] = i + 1;
            mIndices[index++] = i + 2;
            mIndices[index++] = i + 2;
            mIndices[index++] = i + 3;
            mIndices[index++] = i;
        }
    }
    // GetMesh may turn rebuildIndices on even when the index array was kept, since the mesh it
    // picks can be new or hold another vertex count.
    const Ref<Mesh> mesh = GetMesh(rebuildIndices, count);
    mesh->set_vertices(verts.ToArray());
    if (norms != nullptr)
        mesh->set_normals(norms->ToArray());
    if (tans != nullptr)
        mesh->set_tangents(tans->ToArray());
    mesh->set_uv(uvs.ToArray());
    mesh->set_colors32(cols.ToArray());
    if (rebuildIndices)
        mesh->set_triangles(mIndices);
    mesh->RecalculateBounds();
    mFilter->set_mesh(mesh.Get());
}

Ref<Mesh> UIDrawCall::GetMesh(bool& rebuildIndices, int32_t vertexCount)
{
    // The flip comes first because latestMesh reads mEven: from here on it means the mesh being
    // filled. As mEven starts true, the first fill goes to mMesh1.
    mEven = !mEven;
    Ref<Mesh>& mesh = mEven ? mMesh0 : mMesh1;
    if (!Alive(mesh))
    {
        mesh = Mesh::Create();
        mesh->set_hideFlags(MoxelEngine::HideFlags::DontSave);
        const std::string prefix = mEven ? "Mesh0 for " : "Mesh1 for ";
        const std::string materialName = Alive(mSharedMat) ? Utf8(mSharedMat->name()) : std::string();
        mesh->set_name(String::Create((prefix + materialName).c_str()));
        rebuildIndices = true;
    }
    else if (rebuildIndices || mesh->vertexCount() != vertexCount)
    {
        rebuildIndices = true;
        mesh->Clear();
    }
    return mesh;
}

void UIDrawCall::UpdateMaterials()
{
    WispTools::Destroy(mClippedMat.Get());
    mClippedMat = nullptr;
    if (mClipping != Clipping::None && Alive(mSharedMat))
    {
        const Ref<Shader> shared = mSharedMat->shader();
        std::string shaderName = Alive(shared) ? Utf8(shared->name()) : std::string();
        // The suffixes of the clip modes are stripped before the wanted one is added, so a shared
        // shader named X (SoftClip) under HardClip gives X (HardClip) and not both.
        for (size_t mode = 1; mode < std::size(kClipSuffixes); ++mode)
            EraseAll(shaderName, kClipSuffixes[mode]);
        shaderName += kClipSuffixes[static_cast<size_t>(mClipping)];
        const Ref<Shader> clipShader = Shader::Find(String::Create(shaderName.c_str()));
        // With no such shader the mode itself falls back to None, so clipping() reports that and
        // the shared material is used.
        if (!Alive(clipShader))
            mClipping = Clipping::None;
        else
        {
            mClippedMat = Material::Create(mSharedMat.Get());
            mClippedMat->set_hideFlags(MoxelEngine::HideFlags::DontSave);
            mClippedMat->set_shader(clipShader.Get());
        }
    }
    if (mDepthPass && !Alive(mDepthMat))
    {
        mDepthMat = Material::Create(Shader::Find(String::Create(kDepthShaderName)).Get());
        mDepthMat->set_hideFlags(MoxelEngine::HideFlags::DontSave);
        if (Alive(mSharedMat))
            mDepthMat->set_mainTexture(mSharedMat->mainTexture().Get());
    }
    else if (!mDepthPass && Alive(mDepthMat))
    {
        WispTools::Destroy(mDepthMat.Get());
        mDepthMat = nullptr;
    }
    if (!Alive(mRen))
        return;
    Material* colour = Alive(mClippedMat) ? mClippedMat.Get() : mSharedMat.Get();
    if (Alive(mDepthMat))
    {
        const ostrac::Array<Ref<Material>> current = mRen->sharedMaterials();
        if (current && current.Length() == 2 && SameObject(current[1], Ref<Material>(colour)))
            return;
        mRen->set_sharedMaterials(MaterialArray({mDepthMat.Get(), colour}));
    }
    else if (!SameObject(mRen->sharedMaterial(), Ref<Material>(colour)))
        mRen->set_sharedMaterials(MaterialArray({colour}));
}

void UIDrawCall::OnWillRenderObject()
{
    if (mReset)
    {
        mReset = false;
        UpdateMaterials();
    }
    if (!Alive(mClippedMat))
        return;
    // Offset and scale map the clip rectangle to -1..1: a centre of 100 and a half width of 50
    // give scale 0.02 and offset -2, so x = 150 lands on 1. They are written on each call because
    // set_clipRange does not raise mReset.
    const Vector4 range = mClipRange;
    mClippedMat->set_mainTextureOffset(Vector2(-range.x / range.z, -range.y / range.w));
    mClippedMat->set_mainTextureScale(Vector2(1.0f / range.z, 1.0f / range.w));
    Vector2 sharpness(kHardEdge, kHardEdge);
    // A half width of 50 with a softness of 10 gives a sharpness of 5.
    if (mClipSoft.x > 0.0f)
        sharpness.x = range.z / mClipSoft.x;
    if (mClipSoft.y > 0.0f)
        sharpness.y = range.w / mClipSoft.y;
    mClippedMat->SetVector(String::Create(kClipSharpnessName), Vector4(sharpness.x, sharpness.y, 0.0f, 0.0f));
}

void UIDrawCall::OnDestroy()
{
    // The meshes and material variants were created by this draw call and go with it; mSharedMat
    // came from outside and is left alone.
    WispTools::DestroyImmediate(mMesh0.Get());
    WispTools::DestroyImmediate(mMesh1.Get());
    WispTools::DestroyImmediate(mClippedMat.Get());
    WispTools::DestroyImmediate(mDepthMat.Get());
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIDrawCall::Clipping, "UIDrawCall/Clipping");
OSTRAC_GAME_CLASS(toolkit::UIDrawCall, MoxelEngine::MonoBehaviour) {}
