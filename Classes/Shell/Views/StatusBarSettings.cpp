/*
 * Looks up two bundle keys on the first question and answers from one shared record after that.
 * Both getters go through StatusBar(), which fills the record when its read flag is still clear.
 */
#include "Classes/Shell/Views/StatusBarSettings.h"

#include <cstring>

#include "Platform/Host/BundleInfo.h"

namespace
{
struct StatusBarValues
{
    bool read = false;
    bool hidden = true;
    int style = kStatusBarStyleDefault;
};

StatusBarValues g_StatusBar;

bool IsLightContentStyleName(const char* name)
{
    return name != nullptr && (std::strcmp(name, "UIStatusBarStyleBlackOpaque") == 0 ||
                               std::strcmp(name, "UIStatusBarStyleBlackTranslucent") == 0);
}

const StatusBarValues& StatusBar()
{
    if (!g_StatusBar.read)
    {
        g_StatusBar.read = true;
        const DictionaryValue* hidden = GetBundleInfo().Find("UIStatusBarHidden");
        // Just a number equal to 0 makes the bar count as shown; a missing key or a value of
        // another kind leaves it hidden.
        g_StatusBar.hidden =
            hidden == nullptr || hidden->GetKind() != DictionaryValue::Kind::kNumber || hidden->GetNumber() != 0.0;
        g_StatusBar.style = IsLightContentStyleName(GetBundleInfoString("UIStatusBarStyle"))
                                ? kStatusBarStyleLightContent
                                : kStatusBarStyleDefault;
    }
    return g_StatusBar;
}
}  // namespace

bool StatusBarHiddenSetting() { return StatusBar().hidden; }

int StatusBarStyleSetting() { return StatusBar().style; }

// A fresh record has its read flag clear, which makes the next getter look at the bundle again.
void ResetStatusBarSettings() { g_StatusBar = StatusBarValues(); }
