// MoxelEngine.GUISettings: a skin's text-editing settings.
#pragma once

#include "Managed/Engine/Color.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngine
{
// GUISkin makes one on first use and hands out that same object, so a change through one reference
// is seen through the others.
class GUISettings : public ostrac::Object
{
public:
    static ostrac::Ref<GUISettings> Create();

    bool m_DoubleClickSelectsWord = true;
    bool m_TripleClickSelectsLine = true;
    Color m_CursorColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_CursorFlashSpeed = -1.0f;
    Color m_SelectionColor{0.5f, 0.5f, 1.0f, 1.0f};
};
}  // namespace MoxelEngine
