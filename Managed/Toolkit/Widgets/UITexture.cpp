/*
 * Draws a texture as a single quad and supplies a material when none has been set. The texture,
 * shader and material getters fall back on one another, so material() can create the private
 * material on first use, guarded by mCreatingMat. mDynamicMat remembers which material the widget
 * made itself, and that is the one set_material and OnDestroy destroy.
 */
#include "Managed/Toolkit/Widgets/UITexture.h"

#include "Managed/Engine/HideFlags.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UITexture::set_uvRect(const Rect& value)
{
    if (mRect == value)
        return;
    mRect = value;
    UIWidget::MarkAsChanged();
}

// Looks first at the shader already held, then at the material's, then at the default, and keeps
// what it finds. Asking can therefore create the private material through material().
Ref<Shader> UITexture::shader()
{
    if (!Alive(mShader))
    {
        if (const Ref<Material> mat = material(); Alive(mat))
            mShader = mat->shader();
        if (!Alive(mShader))
            mShader = Shader::Find(String::Create(kDefaultShaderName));
    }
    return mShader;
}

void UITexture::set_shader(const Ref<Shader>& value)
{
    if (SameObject(mShader, value))
        return;
    mShader = value;
    if (const Ref<Material> mat = material(); Alive(mat))
        mat->set_shader(value.Get());
}

Ref<Material> UITexture::MakeDynamicMaterial(const Ref<Shader>& with)
{
    // Recorded before the caller hands the material on, so that set_material recognises it as the
    // widget's own and does not destroy it.
    mDynamicMat = Material::Create(with.Get());
    mDynamicMat->set_hideFlags(MoxelEngine::HideFlags::DontSave);
    mDynamicMat->set_mainTexture(mainTexture().Get());
    return mDynamicMat;
}

const Ref<Material>& UITexture::material()
{
    // While the flag is set, a nested call returns the base material as it stands instead of
    // starting a second creation. Without a live texture nothing is made, and a later call tries
    // again.
    if (!mCreatingMat && !Alive(baseMaterial()))
    {
        mCreatingMat = true;
        if (Alive(mainTexture()))
        {
            if (!Alive(mShader))
                mShader = Shader::Find(String::Create(kDefaultShaderName));
            SetBaseMaterial(MakeDynamicMaterial(mShader));
        }
        mCreatingMat = false;
    }
    return baseMaterial();
}

void UITexture::set_material(const Ref<Material>& value)
{
    // The private material is destroyed when another one, or null, takes its place; setting the
    // same one again keeps it.
    if (Alive(mDynamicMat) && !SameObject(mDynamicMat, value))
    {
        WispTools::Destroy(mDynamicMat.Get());
        mDynamicMat = nullptr;
    }
    SetBaseMaterial(value);
}

Ref<Texture> UITexture::mainTexture() { return Alive(mTexture) ? mTexture : BaseMainTexture(); }

void UITexture::set_mainTexture(const Ref<Texture>& value)
{
    // Stored first, because material() makes a private material only if mainTexture() finds a live
    // texture.
    mTexture = value;
    if (!Alive(material()))
        set_material(MakeDynamicMaterial(shader()));
    SetBaseMainTexture(value);
}

void UITexture::MakePixelPerfect()
{
    if (const Ref<Texture> texture = mainTexture(); Alive(texture))
    {
        // One texture pixel per unit, counting just the part shown: 256 by 128 with a uvRect 0.5
        // wide and 1 high gives a scale of 128 by 128.
        const Ref<Transform> t = cachedTransform();
        t->set_localScale(Vector3(static_cast<float>(texture->width()) * mRect.width(),
                                  static_cast<float>(texture->height()) * mRect.height(), 1.0f));
    }
    BaseMakePixelPerfect();
}

void UITexture::OnDestroy()
{
    WispTools::Destroy(mDynamicMat.Get());
    mDynamicMat = nullptr;
    UIWidget::OnDestroy();
}

void UITexture::OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols)
{
    // A unit quad starting at the top right and going by way of the bottom, with y running from 0
    // down to -1; the transform's scale gives it its size. The texture coordinates must keep the
    // same corner order.
    const float u0 = mRect.xMin(), v0 = mRect.yMin(), u1 = mRect.xMax(), v1 = mRect.yMax();
    verts.Add(Vector3(1.0f, 0.0f, 0.0f));
    verts.Add(Vector3(1.0f, -1.0f, 0.0f));
    verts.Add(Vector3(0.0f, -1.0f, 0.0f));
    verts.Add(Vector3(0.0f, 0.0f, 0.0f));
    uvs.Add(Vector2(u1, v1));
    uvs.Add(Vector2(u1, v0));
    uvs.Add(Vector2(u0, v0));
    uvs.Add(Vector2(u0, v1));
    const Color32 colour(color());
    for (int32_t i = 0; i < 4; ++i)
        cols.Add(colour);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UITexture, toolkit::UIWidget)
{
    OSTRAC_FIELDS(mRect, mShader, mTexture).Private().Attribute<MoxelEngine::SerializeField>();
}
