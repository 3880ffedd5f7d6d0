// Image: the maskable graphic that draws a sprite, laid simply, nine-sliced,
// tiled or filled (cut straight or radially) into its rectangle. It
// reports the sprite's size to the layout, sizes its rectangle to the
// sprite on request, and can refuse pointer hits on pixels more
// transparent than a threshold. Controls swap its sprite for a while
// through overrideSprite.
#pragma once

#include <cstdint>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Sprite.h"
#include "Managed/EngineUI/GraphicModifiers.h"
#include "Managed/EngineUI/ImageMeshes.h"
#include "Managed/EngineUI/LayoutInterfaces.h"
#include "Managed/EngineUI/MaskableGraphic.h"

namespace MoxelEngine::UI
{
inline constexpr const char kUnreadableHitTexture[] =
    "Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. {0} Also make sure to "
    "disable sprite packing for this sprite.";
inline constexpr const char kImageNotFinite[] =
    "The image on \"{0}\" has a sprite or rectangle of a size that is not a finite number; it draws nothing.";

class Image : public MaskableGraphic,
              public ISerializationCallbackReceiver,
              public ILayoutElement,
              public ICanvasRaycastFilter
{
public:
    enum class Type : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
    };
    enum class FillMethod : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };
    // A sprite without one, or a canvas without one, counts this many pixels to the unit.
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    ostrac::Ref<Sprite> sprite() const { return m_Sprite; }
    void set_sprite(Sprite* value);
    // The sprite in use: the override while there is one, else the sprite.
    ostrac::Ref<Sprite> overrideSprite() const;
    void set_overrideSprite(Sprite* value);
    Type type() const { return m_Type; }
    void set_type(Type value);
    bool preserveAspect() const { return m_PreserveAspect; }
    void set_preserveAspect(bool value);
    bool fillCenter() const { return m_FillCenter; }
    void set_fillCenter(bool value);
    FillMethod fillMethod() const { return m_FillMethod; }
    // A new method starts from origin 0.
    void set_fillMethod(FillMethod value);
    float fillAmount() const { return m_FillAmount; }
    // Stored clamped to 0..1.
    void set_fillAmount(float value);
    bool fillClockwise() const { return m_FillClockwise; }
    void set_fillClockwise(bool value);
    // Stored as given from code; loading repairs stored origins.
    int32_t fillOrigin() const { return m_FillOrigin; }
    void set_fillOrigin(int32_t value);
    float eventAlphaThreshold() const { return m_EventAlphaThreshold; }
    // 1 or more turns the transparency test off.
    void set_eventAlphaThreshold(float value) { m_EventAlphaThreshold = value; }

    bool hasBorder() const;
    // The sprite's pixels per unit (never the override's) over the canvas's reference.
    float pixelsPerUnit();
    ostrac::Ref<Texture> mainTexture() const override;
    // The rectangle takes the sprite's size in units; nothing without a sprite.
    void SetNativeSize() override;

    void OnBeforeSerialize() {}
    // Repairs a stored origin the stored method has no place for, and the amount.
    void OnAfterDeserialize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() override { return 0.0f; }
    float preferredWidth() override { return PreferredSize(0); }
    float flexibleWidth() override { return -1.0f; }
    float minHeight() override { return 0.0f; }
    float preferredHeight() override { return PreferredSize(1); }
    float flexibleHeight() override { return -1.0f; }
    int32_t layoutPriority() override { return 0; }

    // Whether the sprite's pixel under the point is at least as opaque as the threshold.
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

protected:
    void OnFillVBO(VertexList& vbo) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    float PreferredSize(int32_t axis);
    // The sprite in use, the rectangle and the image's settings as the meshes read them.
    ImageMeshInput MeshInput();
    // A point of the drawn rectangle (from its lower-left corner) as a pixel position in the sprite.
    Vector2 MapCoordinate(Vector2 local, Rect rect);

    ostrac::Ref<Sprite> m_Sprite;
    ostrac::Ref<Sprite> m_OverrideSprite;
    Type m_Type = Type::Simple;
    bool m_PreserveAspect = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    int32_t m_FillOrigin = 0;
    float m_EventAlphaThreshold = 1.0f;
    bool m_NotFiniteReported = false;
};
}  // namespace MoxelEngine::UI
