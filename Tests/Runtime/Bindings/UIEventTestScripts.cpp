// The UI dispatch tests' script classes.
#include "UIEventTestScripts.h"

#include <string>

#include "Tests/Runtime/Mono/Delivery/DeliveryFixture.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace uieventscripts
{
namespace
{
// Turns each callback into one journal line that ends in the name of the component's game object,
// so a dispatch test can tell which object was reached and in what order. Click wraps CallOnClick
// in the delegate that ExecuteEvents takes, and that delegate leads to the OnClick overrides. The
// registrations at the end tell the script runtime which classes handle clicks and which mouse
// methods exist.
std::string NameOf(const MoxelEngine::Component& component)
{
    return ostrac::StringToUtf8(component.gameObject()->name().Get()).c_str();
}

void CallOnClick(IClickHandler* handler, MoxelEngine::EventSystems::BaseEventData* eventData)
{
    handler->OnClick(eventData);
}
} // namespace

ostrac::Ref<ClickFunction> Click() { return ClickFunction::Create(&CallOnClick); }

void ClickNoter::OnClick(MoxelEngine::EventSystems::BaseEventData*) { Note("click " + NameOf(*this)); }

void ClickThrower::OnClick(MoxelEngine::EventSystems::BaseEventData*)
{
    Note("boom " + NameOf(*this));
    // The note must come before this line, because raising leaves the handler at once; the journal
    // then shows the call even though it failed.
    ostrac::Raise<ostrac::InvalidOperationException>("handler failed");
}

void NestedClicker::OnClick(MoxelEngine::EventSystems::BaseEventData* eventData)
{
    Note("nested " + NameOf(*this));
    // Taking the root out of the static before dispatching lets a NestedClicker reached by the
    // inner click find no root and only note, instead of dispatching again without end. The root
    // must be set anew for each nested dispatch.
    ostrac::Ref<MoxelEngine::GameObject> root = std::move(s_NestedRoot);
    if (root)
        MoxelEngine::EventSystems::ExecuteEvents::ExecuteHierarchy<IClickHandler>(root.Get(), eventData,
                                                                                  Click().Get());
}

void MouseNoter::NoteMessage(const char* message) { Note(std::string(message) + " " + NameOf(*this)); }
void MouseNoter::OnMouseEnter() { NoteMessage("OnMouseEnter"); }
void MouseNoter::OnMouseOver() { NoteMessage("OnMouseOver"); }
void MouseNoter::OnMouseExit() { NoteMessage("OnMouseExit"); }
void MouseNoter::OnMouseDown() { NoteMessage("OnMouseDown"); }
void MouseNoter::OnMouseDrag() { NoteMessage("OnMouseDrag"); }
void MouseNoter::OnMouseUp() { NoteMessage("OnMouseUp"); }
void MouseNoter::OnMouseUpAsButton() { NoteMessage("OnMouseUpAsButton"); }
// Only the horizontal pass notes, so a rebuild that runs both passes leaves one line.
void Row::SetLayoutHorizontal() { Note("layout " + NameOf(*this)); }
} // namespace uieventscripts

OSTRAC_GAME_INTERFACE(uieventscripts::IClickHandler) { klass.Implements<MoxelEngine::EventSystems::IEventSystemHandler>(); }
OSTRAC_GAME_CLASS(uieventscripts::ClickNoter, MoxelEngine::MonoBehaviour)
{
    klass.Implements<uieventscripts::IClickHandler>();
}
OSTRAC_GAME_CLASS(uieventscripts::ClickThrower, MoxelEngine::MonoBehaviour)
{
    klass.Implements<uieventscripts::IClickHandler>();
}
OSTRAC_GAME_CLASS(uieventscripts::NestedClicker, MoxelEngine::MonoBehaviour)
{
    klass.Implements<uieventscripts::IClickHandler>();
}
OSTRAC_GAME_CLASS(uieventscripts::Row, MoxelEngine::UI::LayoutGroup) {}
OSTRAC_GAME_CLASS(uieventscripts::MouseNoter, MoxelEngine::MonoBehaviour)
{
    // These methods override nothing, so listing them here is what makes them known to the runtime
    // by name.
    OSTRAC_METHOD(OnMouseEnter);
    OSTRAC_METHOD(OnMouseOver);
    OSTRAC_METHOD(OnMouseExit);
    OSTRAC_METHOD(OnMouseDown);
    OSTRAC_METHOD(OnMouseDrag);
    OSTRAC_METHOD(OnMouseUp);
    OSTRAC_METHOD(OnMouseUpAsButton);
}
