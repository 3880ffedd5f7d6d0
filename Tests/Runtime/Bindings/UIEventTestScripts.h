// Script classes of the UI dispatch tests: a handler interface and
// components handling it (one that throws, one that dispatches again from
// inside its handler), a layout group with two properties that notes its
// rebuilds, and a receiver of the mouse messages. Each notes what it was called with.
#pragma once

#include "Managed/Engine/EngineObjects.h"
#include "Managed/EngineUI/EventSystems/ExecuteEvents.h"
#include "Managed/EngineUI/LayoutGroup.h"
#include "Managed/EngineUI/LayoutInterfaces.h"

namespace uieventscripts
{
struct IClickHandler : MoxelEngine::EventSystems::IEventSystemHandler
{
    virtual void OnClick(MoxelEngine::EventSystems::BaseEventData* eventData) = 0;
};

using ClickFunction = MoxelEngine::EventSystems::ExecuteEvents::EventFunction<IClickHandler*>;
// Calls the handler's OnClick.
ostrac::Ref<ClickFunction> Click();

// Notes "click <object name>".
class ClickNoter : public MoxelEngine::MonoBehaviour, public IClickHandler
{
public:
    void OnClick(MoxelEngine::EventSystems::BaseEventData* eventData) override;
};

// Notes "boom <object name>" and throws.
class ClickThrower : public MoxelEngine::MonoBehaviour, public IClickHandler
{
public:
    void OnClick(MoxelEngine::EventSystems::BaseEventData* eventData) override;
};

// Notes "nested <object name>" and sends a click through the hierarchy of
// s_NestedRoot from inside its handler.
class NestedClicker : public MoxelEngine::MonoBehaviour, public IClickHandler
{
public:
    void OnClick(MoxelEngine::EventSystems::BaseEventData* eventData) override;
    static inline ostrac::Ref<MoxelEngine::GameObject> s_NestedRoot;
};

// Notes "layout <object name>" each time a rebuild lays out its children.
class Row : public MoxelEngine::UI::LayoutGroup
{
public:
    void CalculateLayoutInputVertical() override {}
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    void set_label(const ostrac::Ref<ostrac::String>& value) { SetProperty(m_Label, value); }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

    float m_Spacing = 0.0f;
    ostrac::Ref<ostrac::String> m_Label;
};

// Notes "<message> <object name>" for each mouse message.
class MouseNoter : public MoxelEngine::MonoBehaviour
{
public:
    void OnMouseEnter();
    void OnMouseOver();
    void OnMouseExit();
    void OnMouseDown();
    void OnMouseDrag();
    void OnMouseUp();
    void OnMouseUpAsButton();

private:
    void NoteMessage(const char* message);
};
} // namespace uieventscripts
