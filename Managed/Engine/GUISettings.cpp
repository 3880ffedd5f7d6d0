/*
 * Creates settings objects as script-runtime allocations with nothing set beyond the class's own
 * defaults, and registers the five fields with the runtime as private ones.
 */
#include "Managed/Engine/GUISettings.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<GUISettings> GUISettings::Create() { return ostrac::New<GUISettings>(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GUISettings, ostrac::Object)
{
    OSTRAC_FIELDS(m_DoubleClickSelectsWord, m_TripleClickSelectsLine, m_CursorColor, m_CursorFlashSpeed,
                  m_SelectionColor)
        .Private();
}
