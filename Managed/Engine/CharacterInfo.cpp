// CharacterInfo's derived metrics and texture corners.
#include "Managed/Engine/CharacterInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
int32_t Truncate(float value) { return static_cast<int32_t>(value); }
}  // namespace

int32_t CharacterInfo::advance() const { return Truncate(width); }
int32_t CharacterInfo::glyphWidth() const { return Truncate(vert.m_Width); }
int32_t CharacterInfo::glyphHeight() const { return Truncate(-vert.m_Height); }
int32_t CharacterInfo::bearing() const { return Truncate(vert.m_XMin); }
int32_t CharacterInfo::minY() const { return ascent + Truncate(vert.m_YMin + vert.m_Height); }
int32_t CharacterInfo::maxY() const { return ascent + Truncate(vert.m_YMin); }
int32_t CharacterInfo::minX() const { return Truncate(vert.m_XMin); }
int32_t CharacterInfo::maxX() const { return Truncate(vert.m_XMin + vert.m_Width); }

Vector2 CharacterInfo::uvBottomLeftUnFlipped() const { return Vector2(uv.m_XMin, uv.m_YMin); }
Vector2 CharacterInfo::uvBottomRightUnFlipped() const { return Vector2(uv.m_XMin + uv.m_Width, uv.m_YMin); }
Vector2 CharacterInfo::uvTopRightUnFlipped() const
{
    return Vector2(uv.m_XMin + uv.m_Width, uv.m_YMin + uv.m_Height);
}
Vector2 CharacterInfo::uvTopLeftUnFlipped() const { return Vector2(uv.m_XMin, uv.m_YMin + uv.m_Height); }
Vector2 CharacterInfo::uvBottomLeft() const { return uvBottomLeftUnFlipped(); }
Vector2 CharacterInfo::uvBottomRight() const { return flipped ? uvTopLeftUnFlipped() : uvBottomRightUnFlipped(); }
Vector2 CharacterInfo::uvTopRight() const { return uvTopRightUnFlipped(); }
Vector2 CharacterInfo::uvTopLeft() const { return flipped ? uvBottomRightUnFlipped() : uvTopLeftUnFlipped(); }
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::CharacterInfo) { OSTRAC_FIELDS(index, uv, vert, width, size, style, flipped, ascent); }
