// The canvas scaler's policies and registration.
#include "Managed/EngineUI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Screen.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Works out two numbers for a root canvas, its scale factor and its reference pixels per unit, and
// passes both through setters that filter what reaches the canvas. Enabling finds the canvas and
// runs the policy at once; Handle() then picks one policy by render mode and scale mode. Disabling
// puts back 1 and 100.
void CanvasScaler::OnEnable()
{
    UIBehaviour::OnEnable();
    m_Canvas = GetComponent<Canvas>();
    m_WriteEvenIfUnchanged = true;
    Handle();
}

void CanvasScaler::OnDisable()
{
    // Cleared first, so that only values that differ are put back. A scaler whose policy never ran
    // still remembers 1 and 100, writes nothing here and does not touch m_Canvas, which may be
    // null.
    m_WriteEvenIfUnchanged = false;
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
    UIBehaviour::OnDisable();
}

void CanvasScaler::Handle()
{
    // Leaves m_WriteEvenIfUnchanged set, so a nested canvas that becomes a root later still gets
    // its first unconditional write.
    if (MoxelEngine::Object::EqualsNull(m_Canvas.Get()) || !m_Canvas->isRootCanvas())
        return;
    // World space is tested first: there the stored scale mode has no effect.
    if (m_Canvas->renderMode() == RenderMode::WorldSpace)
        HandleWorldCanvas();
    else if (m_UiScaleMode == ScaleMode::ConstantPixelSize)
        HandleConstantPixelSize();
    else if (m_UiScaleMode == ScaleMode::ScaleWithScreenSize)
        HandleScaleWithScreenSize();
    else if (m_UiScaleMode == ScaleMode::ConstantPhysicalSize)
        HandleConstantPhysicalSize();
    else
        return;
    // Only after the policy has called both setters; cleared between them, the second value could
    // be held back as unchanged.
    m_WriteEvenIfUnchanged = false;
}

void CanvasScaler::HandleWorldCanvas()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize()
{
    const Vector2 screenSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Stays 0 for a stored match mode outside the enum, and ShouldWrite() turns 0 away.
    float scale = 0.0f;
    switch (m_ScreenMatchMode)
    {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Averaged in logarithms: twice as wide and half as high comes out at 1 for the weight 0.5.
            const float logWidth = std::log(screenSize.x / m_ReferenceResolution.x) / std::log(kLogBase);
            const float logHeight = std::log(screenSize.y / m_ReferenceResolution.y) / std::log(kLogBase);
            // For a 1600 x 600 screen against 800 x 600 the logarithms are 1 and 0: weight 0 gives
            // a scale of 2, weight 0.5 gives about 1.41 and weight 1 gives 1.
            const float logWeighted = logWidth + (logHeight - logWidth) * Mathf::Clamp01(m_MatchWidthOrHeight);
            scale = std::pow(kLogBase, logWeighted);
            break;
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio: 1600 x 600 against 800 x 600 gives min(2, 1) = 1, a canvas of
            // 1600 x 600 units, never smaller than the reference on either side.
            scale = std::min(screenSize.x / m_ReferenceResolution.x, screenSize.y / m_ReferenceResolution.y);
            break;
        case ScreenMatchMode::Shrink:
            // The larger ratio: the same screen gives 2, a canvas of 800 x 300 units, never larger
            // than the reference on either side.
            scale = std::max(screenSize.x / m_ReferenceResolution.x, screenSize.y / m_ReferenceResolution.y);
            break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    const float currentDpi = Screen::dpi();
    const float dpi = currentDpi == 0.0f ? m_FallbackScreenDPI : currentDpi;
    float unitsPerInch = 1.0f;
    switch (m_PhysicalUnit)
    {
        case Unit::Centimeters:
            unitsPerInch = 2.54f;
            break;
        case Unit::Millimeters:
            unitsPerInch = 25.4f;
            break;
        case Unit::Inches:
            unitsPerInch = 1.0f;
            break;
        case Unit::Points:
            unitsPerInch = 72.0f;
            break;
        case Unit::Picas:
            unitsPerInch = 6.0f;
            break;
    }
    // Pixels per physical unit: 96 dpi in points is 96 / 72, about 1.33 pixels a point.
    SetScaleFactor(dpi / unitsPerInch);
    // With the defaults, 100 * 72 / 96 = 75.
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

bool CanvasScaler::ShouldWrite(float value, float lastWritten) const
{
    // The finite test also stops NaN, which differs from every number and would otherwise pass as
    // a change.
    return std::isfinite(value) && value > 0.0f && (m_WriteEvenIfUnchanged || value != lastWritten);
}

void CanvasScaler::SetScaleFactor(float scaleFactor)
{
    if (!ShouldWrite(scaleFactor, m_PrevScaleFactor))
        return;
    m_Canvas->set_scaleFactor(scaleFactor);
    // Remembers what this scaler wrote, not what the canvas holds: a scale set on the canvas by
    // other code is not noticed until the computed value changes.
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
{
    if (!ShouldWrite(referencePixelsPerUnit, m_PrevReferencePixelsPerUnit))
        return;
    m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}
}  // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::CanvasScaler::ScaleMode, "CanvasScaler/ScaleMode");
MOXEL_UI_ENUM(MoxelEngine::UI::CanvasScaler::ScreenMatchMode, "CanvasScaler/ScreenMatchMode");
MOXEL_UI_ENUM(MoxelEngine::UI::CanvasScaler::Unit, "CanvasScaler/Unit");
MOXEL_UI_CLASS(MoxelEngine::UI::CanvasScaler, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Canvas>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    OSTRAC_FIELDS(m_UiScaleMode, m_ReferencePixelsPerUnit, m_ScaleFactor, m_ReferenceResolution, m_ScreenMatchMode,
                  m_MatchWidthOrHeight, m_PhysicalUnit, m_FallbackScreenDPI, m_DefaultSpriteDPI, m_DynamicPixelsPerUnit)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    OSTRAC_FIELDS(m_Canvas, m_PrevScaleFactor, m_PrevReferencePixelsPerUnit, m_WriteEvenIfUnchanged)
        .Private()
        .NotSerialized();
}
