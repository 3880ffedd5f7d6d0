// Navigation's default, equality and stored form, which still reads the
// fields stored under their earlier names.
#include "Managed/EngineUI/Navigation.h"

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Supplies the starting value, the comparison and the stored layout of the navigation settings. A
// default-constructed value has mode None, so a control that should navigate by itself has to
// start from defaultNavigation instead.
Navigation Navigation::defaultNavigation()
{
    Navigation navigation;
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}

bool Navigation::operator==(const Navigation& other) const
{
    // The four controls count in every mode: two Automatic values with different m_SelectOnUp are
    // unequal, although only explicit navigation uses them.
    return m_Mode == other.m_Mode && MoxelEngine::Object::CompareBaseObjects(m_SelectOnUp.Get(), other.m_SelectOnUp.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_SelectOnDown.Get(), other.m_SelectOnDown.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_SelectOnLeft.Get(), other.m_SelectOnLeft.Get()) &&
           MoxelEngine::Object::CompareBaseObjects(m_SelectOnRight.Get(), other.m_SelectOnRight.Get());
}
} // namespace MoxelEngine::UI

MOXEL_UI_ENUM(MoxelEngine::UI::Navigation::Mode, "Navigation/Mode");
MOXEL_UI_STRUCT(MoxelEngine::UI::Navigation)
{
    using MoxelEngine::SerializeField;
    using MoxelEngine::Serialization::FormerlySerializedAsAttribute;
    klass.Serializable();
    // Marks a field as private and serialized, and names the key it was stored under before. The
    // names must match the old data exactly, or values saved under them are no longer found.
    auto storedFormerlyAs = [](auto&& fields, const char* formerName) {
        fields.Private().template Attribute<SerializeField>().template Attribute<FormerlySerializedAsAttribute>(
            formerName);
    };
    storedFormerlyAs(OSTRAC_FIELDS(m_Mode), "mode");
    storedFormerlyAs(OSTRAC_FIELDS(m_SelectOnUp), "selectOnUp");
    storedFormerlyAs(OSTRAC_FIELDS(m_SelectOnDown), "selectOnDown");
    storedFormerlyAs(OSTRAC_FIELDS(m_SelectOnLeft), "selectOnLeft");
    storedFormerlyAs(OSTRAC_FIELDS(m_SelectOnRight), "selectOnRight");
}
