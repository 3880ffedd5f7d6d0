// WispDebug: the toolkit's messages on screen while the game plays, as a
// short list of lines the immediate-mode GUI draws from one overlay object
// kept across scene loads; outside play mode they go to the engine's log.
// It also outlines bounds in the scene view.
#pragma once

#include <cstdint>

#include "Managed/Engine/GUILayout.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Platform/ScriptRuntime/List.h"

namespace toolkit
{
class WispDebug : public MonoBehaviour
{
public:
    static constexpr char kObjectName[] = "_Wisp Debug";
    // The most lines kept: the oldest goes before each append beyond this.
    static constexpr int32_t kMaxLines = 21;

    static void Log(const Ref<String>& text);
    // The x-y rectangle of the bounds at the depth of its centre, in red.
    static void DrawBounds(const Bounds& b);
    // The stored lines, oldest first.
    static const Ref<ostrac::List<Ref<String>>>& lines();

    void OnGUI();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static Ref<ostrac::List<Ref<String>>> mLines;
    static Ref<WispDebug> mInstance;
};
}  // namespace toolkit
