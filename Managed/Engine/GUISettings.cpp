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
    OSTRAC_FIELD(m_DoubleClickSelectsWord).Private();
    OSTRAC_FIELD(m_TripleClickSelectsLine).Private();
    OSTRAC_FIELD(m_CursorColor).Private();
    OSTRAC_FIELD(m_CursorFlashSpeed).Private();
    OSTRAC_FIELD(m_SelectionColor).Private();
}
