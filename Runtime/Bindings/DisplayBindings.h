// Internal calls of MoxelEngine.Display over the shell's display manager.
// A display is named by the native handle the script holds; only handles of
// displays the display manager lists now are used, any other reads as no
// display (zero sizes, null buffers, requests ignored).
#pragma once

void RegisterDisplayBindings();
