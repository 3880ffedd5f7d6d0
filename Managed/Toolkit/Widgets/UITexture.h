// UITexture: a widget that draws a whole texture, or a rectangle of it, as
// one quad without an atlas. Given no material, it makes a private one on
// its texture, which lives until another material is set or the widget is
// destroyed.
#pragma once

#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Toolkit/Core/UIWidget.h"

namespace toolkit
{
class UITexture : public UIWidget
{
public:
    // In texture coordinates, origin bottom-left.
    Rect uvRect() const { return mRect; }
    void set_uvRect(const Rect& value);
    Ref<Shader> shader();
    void set_shader(const Ref<Shader>& value);
    bool hasDynamicMaterial() const { return Alive(mDynamicMat); }

    bool keepMaterial() override { return true; }
    const Ref<Material>& material() override;
    void set_material(const Ref<Material>& value) override;
    Ref<Texture> mainTexture() override;
    void set_mainTexture(const Ref<Texture>& value) override;
    void MakePixelPerfect() override;
    void OnDestroy() override;

    static constexpr char kDefaultShaderName[] = "Unlit/Texture";

protected:
    void OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // A private material on the shader with the widget's main texture.
    Ref<Material> MakeDynamicMaterial(const Ref<Shader>& with);

    Rect mRect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<Shader> mShader;
    Ref<Texture> mTexture;
    Ref<Material> mDynamicMat;
    bool mCreatingMat = false;
};
}  // namespace toolkit
