// The UI canvas's part in the frame: the Canvas class's set-up installs the
// "will render canvases" step, which tells the scripting API's Canvas that
// the canvases are about to be drawn; its clean-up removes it.
#pragma once

void InstallCanvasHooks();
void RemoveCanvasHooks();
