// The static script methods the shell's pending events invoke, as the
// scripting manager resolves them when scripts load. Null while unresolved;
// the event is then handled without a script call.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct ShellScriptMethods
{
    ScriptingMethodPtr displayFireDisplaysUpdated = nullptr;
    ScriptingMethodPtr displayRecreateDisplayList = nullptr;
    ScriptingMethodPtr bannerFireBannerWasClicked = nullptr;
    ScriptingMethodPtr bannerFireBannerWasLoaded = nullptr;
    ScriptingMethodPtr interstitialFireInterstitialWasLoaded = nullptr;
};

ShellScriptMethods& GetShellScriptMethods();
