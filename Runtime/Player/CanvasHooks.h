// The UI canvas's part in the frame: the Canvas class's set-up, which makes
// the canvas manager and installs its passes and the "will render
// canvases" step in the player loop, and its clean-up, which removes them.
#pragma once

void InstallCanvasHooks();
void RemoveCanvasHooks();
