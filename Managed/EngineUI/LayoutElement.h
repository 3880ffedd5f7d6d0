// LayoutElement: the component with which a designer overrides the layout
// sizes of a rectangle. Its values are stored, not computed; a negative
// value reports nothing, so the rectangle's other elements decide that
// size; a stored value that is not a finite number reads as not reported
// after loading. It outranks the drawn elements (priority 1) and can leave its
// rectangle out of the parent group's layout.
#pragma once

#include <cstdint>

#include "Managed/EngineUI/EventSystems/UIBehaviour.h"
#include "Managed/EngineUI/LayoutInterfaces.h"

namespace MoxelEngine::UI
{
class LayoutElement : public EventSystems::UIBehaviour, public ILayoutElement, public ILayoutIgnorer
{
public:
    static constexpr float kNotReported = -1.0f;
    static constexpr int32_t kLayoutPriority = 1;

    // A setter given a different value stores it and marks the layout.
    bool ignoreLayout() const override { return m_IgnoreLayout; }
    virtual void set_ignoreLayout(bool value);
    float minWidth() override { return m_MinWidth; }
    virtual void set_minWidth(float value);
    float minHeight() override { return m_MinHeight; }
    virtual void set_minHeight(float value);
    float preferredWidth() override { return m_PreferredWidth; }
    virtual void set_preferredWidth(float value);
    float preferredHeight() override { return m_PreferredHeight; }
    virtual void set_preferredHeight(float value);
    float flexibleWidth() override { return m_FlexibleWidth; }
    virtual void set_flexibleWidth(float value);
    float flexibleHeight() override { return m_FlexibleHeight; }
    virtual void set_flexibleHeight(float value);
    int32_t layoutPriority() override { return kLayoutPriority; }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { SetDirty(); }
    // The old tree is marked before the move, the new one after it.
    void OnBeforeTransformParentChanged() override { SetDirty(); }
    void OnDidApplyAnimationProperties() override { SetDirty(); }

    void OnBeforeSerialize() {}
    // Logs and leaves unreported the stored sizes that are not finite.
    void OnAfterDeserialize();

protected:
    // Marks the rectangle's layout tree while the element is active.
    void SetDirty();

private:
    OSTRAC_REGISTRATION_ACCESS;
    template <class T>
    void Store(T& field, T value);

    bool m_IgnoreLayout = false;
    float m_MinWidth = kNotReported;
    float m_MinHeight = kNotReported;
    float m_PreferredWidth = kNotReported;
    float m_PreferredHeight = kNotReported;
    float m_FlexibleWidth = kNotReported;
    float m_FlexibleHeight = kNotReported;
};
}  // namespace MoxelEngine::UI
