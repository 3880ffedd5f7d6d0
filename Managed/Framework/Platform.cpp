/*
 * Asks the engine for the running platform on each call and compares it with a pair of values,
 * keeping no state. The pairs do not overlap, so at most one family is true; on other platforms
 * all four are false, which callers must allow for.
 */
#include "Managed/Framework/Platform.h"

#include "Managed/Engine/Application.h"

namespace Tollfen
{
namespace
{
using MoxelEngine::RuntimePlatform;

// Each family is two platforms of the engine's enumeration.
bool RunningOn(RuntimePlatform first, RuntimePlatform second)
{
    const RuntimePlatform platform = MoxelEngine::Application::platform();
    return platform == first || platform == second;
}
}  // namespace

bool Platform::isMobile() { return RunningOn(RuntimePlatform::IPhonePlayer, RuntimePlatform::Android); }

bool Platform::isWeb() { return RunningOn(RuntimePlatform::OSXWebPlayer, RuntimePlatform::WindowsWebPlayer); }

bool Platform::isDesktop() { return RunningOn(RuntimePlatform::OSXPlayer, RuntimePlatform::WindowsPlayer); }

bool Platform::isEditor() { return RunningOn(RuntimePlatform::OSXEditor, RuntimePlatform::WindowsEditor); }
}  // namespace Tollfen
