#include "Managed/Engine/RenderBuffer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::RenderBuffer)
{
    OSTRAC_FIELD(m_RenderTextureInstanceID).Private();
    OSTRAC_FIELD(m_BufferPtr).Private();
}
