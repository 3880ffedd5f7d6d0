#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"

#include "Runtime/Core/LogMessage.h"

namespace
{
GfxDeviceResetHook g_ReleaseHooks[kGfxDeviceResetHookCount] = {};
GfxDeviceResetHook g_RestoreHooks[kGfxDeviceResetHookCount] = {};

bool RegisterHook(GfxDeviceResetHook (&hooks)[kGfxDeviceResetHookCount], GfxDeviceResetHook hook)
{
    for (GfxDeviceResetHook& entry : hooks)
    {
        if (entry == nullptr)
        {
            entry = hook;
            return true;
        }
    }
    LogError("GfxDevice: no free entry for a device-reset hook.");
    return false;
}

void UnregisterHook(GfxDeviceResetHook (&hooks)[kGfxDeviceResetHookCount], GfxDeviceResetHook hook)
{
    for (GfxDeviceResetHook& entry : hooks)
    {
        if (entry == hook)
            entry = nullptr;
    }
}

void RunHooks(const GfxDeviceResetHook (&hooks)[kGfxDeviceResetHookCount])
{
    for (GfxDeviceResetHook hook : hooks)
    {
        if (hook != nullptr)
            hook();
    }
}
}  // namespace

bool RegisterGfxDeviceReleaseHook(GfxDeviceResetHook hook) { return RegisterHook(g_ReleaseHooks, hook); }

bool RegisterGfxDeviceRestoreHook(GfxDeviceResetHook hook) { return RegisterHook(g_RestoreHooks, hook); }

void UnregisterGfxDeviceResetHooks(GfxDeviceResetHook release, GfxDeviceResetHook restore)
{
    UnregisterHook(g_ReleaseHooks, release);
    UnregisterHook(g_RestoreHooks, restore);
}

void RunGfxDeviceReleaseHooks() { RunHooks(g_ReleaseHooks); }

void RunGfxDeviceRestoreHooks() { RunHooks(g_RestoreHooks); }
