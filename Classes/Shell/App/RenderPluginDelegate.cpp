/*
 * Passes display and frame messages to the application controller's render delegate, and lets one
 * array delegate spread them over several plugins. The free functions look the delegate up on
 * every call and ask respondsToSelector before they call a method. mainDisplayInited comes first
 * in a delegate's life: it stores the surface and registers the delegate for life-cycle
 * notifications.
 */
#include "Classes/Shell/App/RenderPluginDelegate.h"

#include <cstring>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellCallRecorder.h"

namespace
{
// Selectors are compared as whole strings, so the trailing colon counts. The last two have none,
// matching methods that take no argument.
constexpr const char* kMainDisplayInited = "mainDisplayInited:";
constexpr const char* kBeforeRecreate = "onBeforeMainDisplaySurfaceRecreate:";
constexpr const char* kAfterRecreate = "onAfterMainDisplaySurfaceRecreate";
constexpr const char* kFrameResolved = "onFrameResolved";

// Leaves out mainDisplayInited:, which the base class already answers, and didFinishLaunching:,
// for which the array delegate therefore gets no observer.
constexpr const char* kForwardedSelectors[] = {
    kBeforeRecreate,     kAfterRecreate,          kFrameResolved,          "didBecomeActive:",
    "willResignActive:", "didEnterBackground:",   "willEnterForeground:",  "willTerminate:",
};

bool IsForwarded(const char* selector)
{
    for (const char* forwarded : kForwardedSelectors)
        if (std::strcmp(forwarded, selector) == 0)
            return true;
    return false;
}

// Returns null alike for no controller, no delegate and a delegate that does not answer, so
// callers need only one test.
RenderPluginDelegate* DelegateAnswering(const char* selector)
{
    MoxelAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller != nullptr ? controller->GetRenderDelegate() : nullptr;
    return delegate != nullptr && delegate->respondsToSelector(selector) ? delegate : nullptr;
}
}  // namespace

void RenderPluginDelegate::mainDisplayInited(MoxelDisplaySurfaceBase* surface)
{
    mainDisplaySurface = surface;
    // Registration asks respondsToSelector for each life-cycle selector, so a subclass hears only
    // those its override answers; the base answers none of them.
    MoxelRegisterLifeCycleListener(this);
}

bool RenderPluginDelegate::respondsToSelector(const char* selector) const
{
    // An override has to go on answering this selector, or RenderDelegateMainDisplayInited will
    // not reach the delegate.
    return std::strcmp(selector, kMainDisplayInited) == 0;
}

template <class Send>
void RenderPluginArrayDelegate::Forward(const char* selector, Send send)
{
    // Null elements are skipped. The loop runs over the vector itself, so an element must not add
    // to or remove from delegateArray while it handles a message.
    for (RenderPluginDelegate* element : delegateArray)
        if (element != nullptr && element->respondsToSelector(selector))
            send(*element);
}

void RenderPluginArrayDelegate::mainDisplayInited(MoxelDisplaySurfaceBase* surface)
{
    // The base call makes the array delegate keep the surface and register itself, which is how
    // the life-cycle messages it forwards reach it.
    RenderPluginDelegate::mainDisplayInited(surface);
    Forward(kMainDisplayInited, [surface](RenderPluginDelegate& element) { element.mainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params)
{
    Forward(kBeforeRecreate,
            [params](RenderPluginDelegate& element) { element.onBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    Forward(kAfterRecreate, [](RenderPluginDelegate& element) { element.onAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    Forward(kFrameResolved, [](RenderPluginDelegate& element) { element.onFrameResolved(); });
}

void RenderPluginArrayDelegate::didBecomeActive(const HostNotification& notification)
{
    // Capturing by reference is enough, as Forward calls the lambda before it returns and does not
    // store it.
    Forward("didBecomeActive:", [&](RenderPluginDelegate& element) { element.didBecomeActive(notification); });
}

void RenderPluginArrayDelegate::willResignActive(const HostNotification& notification)
{
    Forward("willResignActive:", [&](RenderPluginDelegate& element) { element.willResignActive(notification); });
}

void RenderPluginArrayDelegate::didEnterBackground(const HostNotification& notification)
{
    Forward("didEnterBackground:",
            [&](RenderPluginDelegate& element) { element.didEnterBackground(notification); });
}

void RenderPluginArrayDelegate::willEnterForeground(const HostNotification& notification)
{
    Forward("willEnterForeground:",
            [&](RenderPluginDelegate& element) { element.willEnterForeground(notification); });
}

void RenderPluginArrayDelegate::willTerminate(const HostNotification& notification)
{
    Forward("willTerminate:", [&](RenderPluginDelegate& element) { element.willTerminate(notification); });
}

bool RenderPluginArrayDelegate::respondsToSelector(const char* selector) const
{
    // Answers for all forwarded selectors without asking the elements, since Forward checks each
    // one when a message is sent. Elements added after registration are thus served too.
    return RenderPluginDelegate::respondsToSelector(selector) || IsForwarded(selector);
}

void RenderDelegateMainDisplayInited(MoxelDisplaySurfaceBase* surface)
{
    // Recorded before the lookup, so the call is on record even when no delegate answers.
    RecordShellCall(kMainDisplayInited);
    if (RenderPluginDelegate* delegate = DelegateAnswering(kMainDisplayInited))
        delegate->mainDisplayInited(surface);
}

void RenderDelegateBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params)
{
    if (RenderPluginDelegate* delegate = DelegateAnswering(kBeforeRecreate))
        delegate->onBeforeMainDisplaySurfaceRecreate(params);
}

void RenderDelegateAfterMainDisplaySurfaceRecreate()
{
    if (RenderPluginDelegate* delegate = DelegateAnswering(kAfterRecreate))
        delegate->onAfterMainDisplaySurfaceRecreate();
}

void RenderDelegateFrameResolved()
{
    RecordShellCall(kFrameResolved);
    // With an array delegate the check happens twice: IsForwarded lets the message in here, then
    // Forward asks each element whether it answers onFrameResolved.
    if (RenderPluginDelegate* delegate = DelegateAnswering(kFrameResolved))
        delegate->onFrameResolved();
}
