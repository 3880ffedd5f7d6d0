/*
 * Keeps the installed painter's pointer without owning it; the installer manages its lifetime.
 */
#include "Runtime/IMGUI/GUIPainter.h"

namespace
{
IGUIPainter* g_GUIPainter = nullptr;
}

void SetGUIPainter(IGUIPainter* painter) { g_GUIPainter = painter; }

IGUIPainter* GetGUIPainter() { return g_GUIPainter; }
