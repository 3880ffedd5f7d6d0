// The engine's call into the scripting API when a rect transform's driven
// values are to be re-applied: installed while the script runtime runs.
#pragma once

namespace UI
{
class RectTransform;
}

// Calls the static "SendReapplyDrivenProperties" of MoxelEngine.RectTransform
// with the transform's managed object, when the script manager exists and
// the engine assembly has the method; an exception is logged.
void SendReapplyDrivenPropertiesToScripts(UI::RectTransform& transform);
