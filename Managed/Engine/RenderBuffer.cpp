/*
 * Registers the buffer record with the script runtime, its two fields marked private.
 */
#include "Managed/Engine/RenderBuffer.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_STRUCT(MoxelEngine::RenderBuffer) { OSTRAC_FIELDS(m_RenderTextureInstanceID, m_BufferPtr).Private(); }
