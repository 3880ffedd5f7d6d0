// The layout element's setters, its marking and its registration.
#include "Managed/EngineUI/LayoutElement.h"

#include <cmath>

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/RectTransform.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/LayoutRebuilder.h"
#include "Managed/EngineUI/SetPropertyUtility.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Keeps a designer's layout sizes and asks for a new layout when they change. The setters go
// through Store, which calls SetDirty only when SetStruct reports a change, and SetDirty passes
// the rectangle to LayoutRebuilder while the element is active. Loading bypasses the setters, so
// OnAfterDeserialize repairs the fields itself, and OnEnable makes the mark that covers values set
// while inactive.
template <class T>
void LayoutElement::Store(T& field, T value)
{
    if (SetPropertyUtility::SetStruct(field, value))
        SetDirty();
}

void LayoutElement::set_ignoreLayout(bool value) { Store(m_IgnoreLayout, value); }
void LayoutElement::set_minWidth(float value) { Store(m_MinWidth, value); }
void LayoutElement::set_minHeight(float value) { Store(m_MinHeight, value); }
void LayoutElement::set_preferredWidth(float value) { Store(m_PreferredWidth, value); }
void LayoutElement::set_preferredHeight(float value) { Store(m_PreferredHeight, value); }
void LayoutElement::set_flexibleWidth(float value) { Store(m_FlexibleWidth, value); }
void LayoutElement::set_flexibleHeight(float value) { Store(m_FlexibleHeight, value); }

void LayoutElement::OnAfterDeserialize()
{
    bool repaired = false;
    // A NaN is not below zero, so the rule that negative means not reported would miss it. The
    // fields are written directly, which marks no layout.
    for (float* size :
         {&m_MinWidth, &m_MinHeight, &m_PreferredWidth, &m_PreferredHeight, &m_FlexibleWidth, &m_FlexibleHeight})
        if (!std::isfinite(*size))
        {
            *size = kNotReported;
            repaired = true;
        }
    // One message, however many sizes were replaced.
    if (repaired)
        Debug::LogError("LayoutElement: a stored size that is not a finite number reads as not reported");
}

void LayoutElement::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutElement::OnDisable()
{
    // Marked before the base class handles the disabling, because SetDirty does nothing once
    // IsActive is false.
    SetDirty();
    UIBehaviour::OnDisable();
}

void LayoutElement::SetDirty()
{
    if (!IsActive())
        return;
    // The cast relies on the RectTransform that the registration below requires.
    LayoutRebuilder::MarkLayoutForRebuild(ostrac::As<RectTransform>(transform().Get()).Get());
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::LayoutElement, MoxelEngine::EventSystems::UIBehaviour)
{
    klass.Implements<MoxelEngine::UI::ILayoutElement>();
    klass.Implements<MoxelEngine::UI::ILayoutIgnorer>();
    klass.Implements<MoxelEngine::ISerializationCallbackReceiver>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::RectTransform>();
    klass.Attribute<MoxelEngine::ExecuteInEditMode>();
    OSTRAC_FIELDS(m_IgnoreLayout, m_MinWidth, m_MinHeight, m_PreferredWidth, m_PreferredHeight, m_FlexibleWidth,
                  m_FlexibleHeight)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    // The C++ class does not derive from the callback receiver, so both callbacks are registered
    // as methods.
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
}
