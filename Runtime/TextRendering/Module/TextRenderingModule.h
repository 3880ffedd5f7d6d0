// The text rendering module: its start-up (device-reset hooks, the module
// interface the engine core calls) and its reaction to a graphics device
// reset.
#pragma once

struct RuntimeCallbackRegistry;

// The restore hook: every dynamic font's texture is emptied, and every
// loaded font is refreshed (its glyph texture is rebuilt and scripts are told).
void RefreshLoadedFonts();

// Puts the module's registration into its place in the built-in module list.
void InstallTextRenderingModule();
void RegisterTextRenderingModule(RuntimeCallbackRegistry& registry);
// Module start-up: one hook in each device-reset list and the module
// interface; the clean-up takes both back.
void InitializeTextRenderingModule();
void CleanupTextRenderingModule();
