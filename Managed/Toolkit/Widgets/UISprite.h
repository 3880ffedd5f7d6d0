// UISprite: a widget that draws one sprite of an atlas, stretched over the
// widget as one quad. The record is looked up by name only after the name
// or the atlas changed, and the texture rectangles are recomputed only when
// the record's rectangles did. The material is always the atlas material,
// so all sprites of one atlas under one panel share a draw call. The
// sliced, tiled and filled sprites derive from it and change its geometry.
#pragma once

#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Vector4.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"

namespace toolkit
{
class UISprite : public UIWidget
{
public:
    UISprite();

    const Ref<UIAtlas>& atlas() const { return mAtlas; }
    void set_atlas(const Ref<UIAtlas>& value);
    const Ref<String>& spriteName() const { return mSpriteName; }
    // Only marks the change; the record is looked up at the next update.
    void set_spriteName(const Ref<String>& value);
    // An unknown or empty name resolves to the atlas' first sprite and takes its name.
    Ref<UIAtlas::Sprite> sprite();
    void set_sprite(const Ref<UIAtlas::Sprite>& value);
    Rect outerUV();

    const Ref<Material>& material() override;
    void MakePixelPerfect() override;
    // Refers to the untrimmed image: the paddings move the pivot.
    Vector2 pivotOffset() override;
    // Left, top, right and bottom border in pixels.
    virtual Vector4 border() { return Vector4(0.0f, 0.0f, 0.0f, 0.0f); }
    virtual void UpdateUVs(bool force);

protected:
    void OnStart() override;
    bool OnUpdate() override;
    void OnFill(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols) override;

    // Appends the quad of corners xy (top-right, bottom-right, bottom-left,
    // top-left) and texture corners uv in the widget colour.
    void AddQuad(BetterList<Vector3>& verts, BetterList<Vector2>& uvs, BetterList<Color32>& cols,
                 const Vector2 (&xy)[4], const Vector2 (&uv)[4]);
    // The pivot offset without the paddings: by the pivot's column and row.
    Vector2 PlainPivotOffset() { return UIWidget::pivotOffset(); }
    // The sprite's rectangle in pixels, from the atlas' storage space.
    Rect InPixels(const Rect& stored, const Ref<Texture>& tex);
    float AtlasPixelSize();
    // Each position coordinate rounded, scale x and y as round gives, scale z 1.
    void RoundPlacement(float (*round)(float));

    Ref<UIAtlas> mAtlas;
    Ref<String> mSpriteName;
    Ref<UIAtlas::Sprite> mSprite;
    Rect mOuter{0.0f, 0.0f, 0.0f, 0.0f};
    Rect mOuterUV{0.0f, 0.0f, 0.0f, 0.0f};
    bool mSpriteSet = false;
    Ref<String> mLastName;

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
