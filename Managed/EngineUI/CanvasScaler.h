// CanvasScaler: sets its root canvas's scale factor (screen pixels per
// canvas unit) and reference pixels per unit every frame, from the screen
// and its policy: a constant pixel scale, a scale following the screen's
// resolution against a reference one, a scale keeping physical sizes, and
// for a world-space canvas the pixels per unit of dynamic bitmaps.
//
// A value is written only when it differs from the one last written; the
// first frame after enabling writes both whatever they are, so a canvas
// stored at another scale takes the scaler's. A result that is not a
// positive finite number (a screen of 0 x 0 while a window is made, a
// stored reference of 0) leaves the canvas's values as last written.
#pragma once

#include <cstdint>

#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/EngineUI/EventSystems/UIBehaviour.h"

namespace MoxelEngine::UI
{
class CanvasScaler : public EventSystems::UIBehaviour
{
public:
    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2,
    };
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2,
    };
    enum class Unit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4,
    };

    static constexpr float kLogBase = 2.0f;

    // The setters store; the next frame applies.
    ScaleMode uiScaleMode() const { return m_UiScaleMode; }
    void set_uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
    float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float scaleFactor() const { return m_ScaleFactor; }
    void set_scaleFactor(float value) { m_ScaleFactor = value; }
    Vector2 referenceResolution() const { return m_ReferenceResolution; }
    void set_referenceResolution(Vector2 value) { m_ReferenceResolution = value; }
    ScreenMatchMode screenMatchMode() const { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
    // 0 matches the width, 1 the height; limited to that range when used.
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    Unit physicalUnit() const { return m_PhysicalUnit; }
    void set_physicalUnit(Unit value) { m_PhysicalUnit = value; }
    float fallbackScreenDPI() const { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
    void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
    float dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update() { Handle(); }

protected:
    // Runs the policy for the canvas; nothing for a missing or nested canvas.
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();

    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Whether the value goes to the canvas: a positive finite number that
    // differs from the one last written, or any such on the first run.
    bool ShouldWrite(float value, float lastWritten) const;

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_ScaleFactor = 1.0f;
    Vector2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.0f;
    Unit m_PhysicalUnit = Unit::Points;
    float m_FallbackScreenDPI = 96.0f;
    float m_DefaultSpriteDPI = 96.0f;
    float m_DynamicPixelsPerUnit = 1.0f;

    ostrac::Ref<Canvas> m_Canvas;
    float m_PrevScaleFactor = 1.0f;
    float m_PrevReferencePixelsPerUnit = 100.0f;
    // Set from enabling to the end of the first policy run: the values are
    // written even when they equal the remembered ones.
    bool m_WriteEvenIfUnchanged = false;
};
}  // namespace MoxelEngine::UI
