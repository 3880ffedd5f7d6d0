// Registrations and constructors of the component attributes.
#include "Managed/Engine/ComponentAttributes.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/NewAttribute.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<RequireComponent> RequireComponent::Create(ostrac::TypeObject* type0, ostrac::TypeObject* type1,
                                                       ostrac::TypeObject* type2)
{
    return NewAttribute<RequireComponent>([&](RequireComponent& made) {
        made.m_Type0 = type0;
        made.m_Type1 = type1;
        made.m_Type2 = type2;
    });
}

ostrac::Ref<AddComponentMenu> AddComponentMenu::Create(const char* menuName, int32_t order)
{
    return NewAttribute<AddComponentMenu>([&](AddComponentMenu& made) {
        made.m_AddComponentMenu = ostrac::String::Create(menuName);
        made.m_Ordering = order;
    });
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::RequireComponent, ostrac::Attribute) { OSTRAC_FIELDS(m_Type0, m_Type1, m_Type2); }
MOXEL_ENGINE_CLASS(MoxelEngine::DisallowMultipleComponent, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::ExecuteInEditMode, ostrac::Attribute) {}
MOXEL_ENGINE_CLASS(MoxelEngine::AddComponentMenu, ostrac::Attribute)
{
    OSTRAC_FIELDS(m_AddComponentMenu, m_Ordering).Private();
}
MOXEL_ENGINE_CLASS(MoxelEngine::SelectionBaseAttribute, ostrac::Attribute) {}
