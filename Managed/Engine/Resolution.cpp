// Resolution's text and registration.
#include "Managed/Engine/Resolution.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/MoxelString.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<ostrac::String> Resolution::ToString() const
{
    return MoxelString::Format("{0} x {1} @ {2}Hz", m_Width, m_Height, m_RefreshRate);
}
}  // namespace MoxelEngine

// The engine looks the type up by name at start-up.
MOXEL_ENGINE_STRUCT(MoxelEngine::Resolution) { OSTRAC_FIELDS(m_Width, m_Height, m_RefreshRate).Private(); }
