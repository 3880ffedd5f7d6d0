// Puts the UI canvas classes into the class registration before the test
// environment starts the object model, as the player's class list does,
// with the canvas step of the frame that the Canvas class installs.
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/CanvasHooks.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
bool RegisterUIClasses()
{
    RegisterClassCallbacksOf<UI::CanvasRenderer>(&UI::CanvasRenderer::InitializeClass);
    RegisterClassCallbacksOf<UI::CanvasGroup>(&UI::CanvasGroup::InitializeClass);
    RegisterClassCallbacksOf<UI::Canvas>(&InstallCanvasHooks, nullptr, &RemoveCanvasHooks);
    return true;
}

const bool s_UIClassesRegistered = RegisterUIClasses();
}  // namespace
