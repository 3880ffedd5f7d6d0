// Render-plugin delegates: the object a native rendering plugin attaches to
// the application controller to learn about the main display's surface and
// the frame. The array delegate fans each message out to several plugins.
#pragma once

#include <vector>

#include "Classes/Shell/App/PluginListeners.h"

struct MoxelDisplaySurfaceBase;
struct RenderingSurfaceParams;

class RenderPluginDelegate : public LifeCycleListener
{
public:
    // Keeps the surface and follows the life-cycle notifications this delegate implements.
    virtual void mainDisplayInited(MoxelDisplaySurfaceBase* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onFrameResolved() {}

    bool respondsToSelector(const char* selector) const override;

    MoxelDisplaySurfaceBase* mainDisplaySurface = nullptr;
};

// Forwards every message but didFinishLaunching: to each element of
// delegateArray that implements it, in array order. The elements are not owned.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    void mainDisplayInited(MoxelDisplaySurfaceBase* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onFrameResolved() override;
    void didBecomeActive(const HostNotification& notification) override;
    void willResignActive(const HostNotification& notification) override;
    void didEnterBackground(const HostNotification& notification) override;
    void willEnterForeground(const HostNotification& notification) override;
    void willTerminate(const HostNotification& notification) override;

    bool respondsToSelector(const char* selector) const override;

    std::vector<RenderPluginDelegate*> delegateArray;

private:
    template <class Send>
    void Forward(const char* selector, Send send);
};

// The application controller's messages to its render delegate; nothing
// without a delegate or when the delegate does not implement the message.
void RenderDelegateMainDisplayInited(MoxelDisplaySurfaceBase* surface);
void RenderDelegateBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params);
void RenderDelegateAfterMainDisplaySurfaceRecreate();
void RenderDelegateFrameResolved();
