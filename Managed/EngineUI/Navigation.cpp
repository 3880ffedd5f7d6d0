// Navigation's equality and registration.
#include "Managed/EngineUI/Navigation.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
Navigation Navigation::defaultNavigation()
{
    Navigation navigation;
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}

bool Navigation::operator==(const Navigation& other) const
{
    return m_Mode == other.m_Mode && MoxelEngine::Object::CompareBaseObjects(m_SelectOnUp.Get(), other.m_SelectOnUp.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_SelectOnDown.Get(), other.m_SelectOnDown.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_SelectOnLeft.Get(), other.m_SelectOnLeft.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_SelectOnRight.Get(), other.m_SelectOnRight.Get());
}
} // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Navigation::Mode, "Navigation/Mode");
MOXEL_UI_STRUCT(MoxelEngine::UI::Navigation)
{
    OSTRAC_FIELDS(m_Mode, m_SelectOnUp, m_SelectOnDown, m_SelectOnLeft, m_SelectOnRight).Private();
}
