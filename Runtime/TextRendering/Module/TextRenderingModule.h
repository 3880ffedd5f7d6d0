// The text rendering module: its start-up (device-reset hooks, the module
// interface the engine core calls), the text objects it caches (the
// layouts of text meshes) and its reaction to a graphics device reset.
#pragma once

#include "Runtime/TextRendering/TextGenerator.h"

struct RuntimeCallbackRegistry;

// A layout the module keeps for an owner. The owner holds it through a
// slot that the module clears when it destroys the layout.
struct CachedTextLayout
{
    TextGenerator generator;
    CachedTextLayout** ownerSlot = nullptr;
};

// A new cached layout, registered newest last; the slot receives it.
CachedTextLayout* CreateCachedTextLayout(CachedTextLayout** ownerSlot);
// Unregisters and frees the slot's layout and clears the slot; nothing for an empty slot.
void DestroyCachedTextLayout(CachedTextLayout** ownerSlot);
int GetCachedTextLayoutCount();

// Destroys the cached layouts, newest first, and empties their list.
void ReleaseCachedTextObjects();
// After a font's glyphs changed: every cached layout and text mesh entry is
// dropped, so each text mesh lays its text out again when next used. Also
// the release hook of a device reset.
void RefreshTextMeshes();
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
