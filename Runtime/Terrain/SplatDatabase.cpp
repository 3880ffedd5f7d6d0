// The splat database's material flags, which the base map is blended with.
#include "Runtime/Terrain/SplatDatabase.h"

void SplatDatabase::SetMaterialRequiresMetallic(bool required)
{
    if (m_MaterialRequiresMetallic == required)
        return;
    m_MaterialRequiresMetallic = required;
    m_BaseMapDirty = true;
}

void SplatDatabase::SetMaterialRequiresSmoothness(bool required)
{
    if (m_MaterialRequiresSmoothness == required)
        return;
    m_MaterialRequiresSmoothness = required;
    m_BaseMapDirty = true;
}
