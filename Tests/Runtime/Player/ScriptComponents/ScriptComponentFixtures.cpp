// Registrations of the test script classes and the fixture's set-up.
#include "ScriptComponentFixtures.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Platform/ScriptRuntime/ClassRegistration.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"

namespace shop
{
// Describes the test scripts to the script runtime and makes the objects that the tests work on.
// Each maker notes the new object's instance ID in one shared list, and the destructor walks that
// list to destroy what is left. This template builds the runtime class of a generic script from
// its type argument; the "1" in its name is the number of type parameters.
template <class T>
ostrac::Class* Crate<T>::BuildGenericClass()
{
    ostrac::Class* arguments[] = {ostrac::ClassOf<T>()};
    return ostrac::CreateGenericInstance(
        ostrac::detail::MakeClassLayout<Crate, MoxelEngine::MonoBehaviour, ostrac::ClassKind::kReference>(),
        ostrac::kGameAssemblyFileName, "", "Crate`1", arguments, nullptr);
}
// The template's body is visible only in this source file, so each type argument in use must be
// instantiated here.
template class Crate<int32_t>;
}  // namespace shop

// The order of the fields here is the order in which they are stored: count, then price.
OSTRAC_GAME_CLASS(shop::Counter, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(count, price); }
OSTRAC_GAME_CLASS(shop::Hinge, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(shop::Door, MoxelEngine::MonoBehaviour)
{
    // The order of these two lines is the order in which the required classes are reported.
    klass.Attribute<MoxelEngine::RequireComponent, shop::Hinge>();
    klass.Attribute<MoxelEngine::RequireComponent, MoxelEngine::Transform>();
}
// Only Keeper carries the attribute. HeadKeeper and NightKeeper get the rule through their base
// class, so it spans the whole family.
OSTRAC_GAME_CLASS(shop::Keeper, MoxelEngine::MonoBehaviour) { klass.Attribute<MoxelEngine::DisallowMultipleComponent>(); }
OSTRAC_GAME_CLASS(shop::HeadKeeper, shop::Keeper) {}
OSTRAC_GAME_CLASS(shop::NightKeeper, shop::Keeper) {}
OSTRAC_GAME_CLASS(shop::AbstractShelf, MoxelEngine::MonoBehaviour) { klass.Abstract(); }
OSTRAC_GAME_INTERFACE(shop::IStockable) {}
OSTRAC_GAME_CLASS(shop::Notebook, MoxelEngine::ScriptableObject) {}
OSTRAC_GAME_CLASS(shop::Unmakeable, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(seed); }

ScriptComponentTest::ScriptComponentTest() = default;

ScriptComponentTest::~ScriptComponentTest()
{
    // Goes from newest to oldest, so components' objects go before the scripts made ahead of them,
    // and children before their parents.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
    {
        // IDs are kept in place of pointers: an object that a test has already destroyed gives
        // null here and is skipped.
        Object* object = Object::IDToPointer(*it);
        // Game objects take the path that also handles their components; a script asset stands
        // alone and is destroyed singly.
        if (auto* gameObject = DynamicObjectCast<Moxel::GameObject>(object))
            DestroyObjectWithChecks(gameObject, false);
        else if (object != nullptr)
            DestroySingleObject(object);
    }
}

MonoScript& ScriptComponentTest::ScriptFor(ostrac::Class* klass)
{
    MonoScript* script = CreateMonoScriptForClass(klass);
    m_Objects.push_back(script->GetInstanceID());
    return *script;
}

// The class need not exist, which lets a test have a script whose class is missing. The namespace
// is empty and the assembly is fixed to Game.dll.
MonoScript& ScriptComponentTest::ScriptNamed(const char* className, bool isEditorScript)
{
    MonoScript* script = ProduceObject<MonoScript>();
    m_Objects.push_back(script->GetInstanceID());
    script->Reset();
    script->Init(MonoScript::ScriptString(), className, "", "Game.dll", isEditorScript);
    // Comes after Init, since it works from the names set there.
    script->Rebuild();
    return *script;
}

Moxel::GameObject& ScriptComponentTest::MakeGameObject(const char* name)
{
    Moxel::GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    m_Objects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

std::vector<std::string> ScriptComponentTest::ComponentNames(const Moxel::GameObject& gameObject)
{
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const Moxel::Component& component = *gameObject.GetComponentPtrAtIndex(i);
        const auto* behaviour = DynamicObjectCast<MonoBehaviour>(const_cast<Moxel::Component*>(&component));
        // Script components share one native class, so they are listed by script class and the
        // others by native class: a Transform followed by a Counter gives "Transform", "Counter".
        names.push_back(behaviour != nullptr ? behaviour->GetScriptClassName() : component.GetClassName());
    }
    return names;
}
