// The attribute helper reads the classes' attribute uses from the script
// registry.
#include "Managed/Engine/AttributeHelperEngine.h"

#include "Managed/Engine/ComponentAttributes.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineObjects.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using TypeArray = ostrac::Array<ostrac::Ref<ostrac::TypeObject>>;

// The class and its bases up to (not including) MonoBehaviour, the class first.
ostrac::MetadataVector<ostrac::Class*> ScriptClassChain(ostrac::TypeObject* type)
{
    ostrac::MetadataVector<ostrac::Class*> chain;
    ostrac::Class* stop = ostrac::ClassOf<MonoBehaviour>();
    // The walk stops at MonoBehaviour or past the root, so a null class gives an empty chain and a
    // class outside MonoBehaviour lists all its bases. For C : B : MonoBehaviour the chain is C,
    // B.
    for (ostrac::Class* klass = ostrac::ClassFromTypeObject(type); klass != nullptr && klass != stop;
         klass = klass->GetParent())
        chain.push_back(klass);
    return chain;
}

ostrac::TypeObject* TypeOf(ostrac::Class* klass)
{
    return klass != nullptr ? static_cast<ostrac::TypeObject*>(klass->GetTypeObject()) : nullptr;
}

// The three slots of one use: the classes it names, in order.
void UseSlots(const ostrac::AttributeUse& use, ostrac::TypeObject* (&slots)[RequireComponent::kTypeCount])
{
    // A use may name fewer classes than there are slots: one naming only X fills X, null, null.
    // Names beyond kTypeCount are left out.
    for (int i = 0; i < RequireComponent::kTypeCount; ++i)
        slots[i] = static_cast<size_t>(i) < use.typeArguments.size() ? TypeOf(use.typeArguments[i]) : nullptr;
}

int CountUses(const ostrac::Class& klass, const ostrac::Class* attribute)
{
    int count = 0;
    // Attribute classes are compared by identity, so a use of a class derived from the attribute
    // is not counted.
    for (const ostrac::AttributeUse& use : klass.GetAttributeUses())
        count += use.attribute == attribute ? 1 : 0;
    return count;
}
}  // namespace

ostrac::Ref<ostrac::TypeObject> AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(
    ostrac::TypeObject* type)
{
    ostrac::Class* disallowMultiple = ostrac::ClassOf<DisallowMultipleComponent>();
    const ostrac::MetadataVector<ostrac::Class*> chain = ScriptClassChain(type);
    // The chain lists the class first, so walking it backwards makes the first hit the base-most
    // one. If both C and its base B declare the attribute, B is returned.
    for (auto klass = chain.rbegin(); klass != chain.rend(); ++klass)
    {
        if ((*klass)->HasAttribute(disallowMultiple))
            return TypeOf(*klass);
    }
    return nullptr;
}

TypeArray AttributeHelperEngine::GetRequiredComponents(ostrac::TypeObject* klass)
{
    ostrac::Class* requireComponent = ostrac::ClassOf<RequireComponent>();
    ostrac::Class* monoBehaviour = ostrac::ClassOf<MonoBehaviour>();
    ostrac::MetadataVector<ostrac::TypeObject*> list;
    // Set once a use has been gathered, even one that names no class. It keeps two results apart
    // at the end: null for no use, an empty array for uses without classes.
    bool listMade = false;
    for (ostrac::Class* type : ScriptClassChain(klass))
    {
        // Only the last class of a chain can have MonoBehaviour as its parent. Say C : B :
        // MonoBehaviour and B has one use naming X: without uses on C the result is X, null, null;
        // with a use on C naming Y it is Y, X.
        const bool singleUseBelowMonoBehaviour =
            CountUses(*type, requireComponent) == 1 && type->GetParent() == monoBehaviour;
        for (const ostrac::AttributeUse& use : type->GetAttributeUses())
        {
            if (use.attribute != requireComponent)
                continue;
            ostrac::TypeObject* slots[RequireComponent::kTypeCount];
            UseSlots(use, slots);
            if (!listMade && singleUseBelowMonoBehaviour)
            {
                // Returning from inside the loops loses nothing: this is the class's only use, no
                // earlier class had one, and the chain ends here.
                TypeArray whole = TypeArray::Create(RequireComponent::kTypeCount);
                for (int i = 0; i < RequireComponent::kTypeCount; ++i)
                    whole[i] = slots[i];
                return whole;
            }
            listMade = true;
            // Empty slots are dropped, but a class named by several uses is listed once for each
            // of them.
            for (ostrac::TypeObject* slot : slots)
            {
                if (slot != nullptr)
                    list.push_back(slot);
            }
        }
    }
    if (!listMade)
        return nullptr;
    TypeArray types = TypeArray::Create(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        types[static_cast<int32_t>(i)] = list[i];
    return types;
}

bool AttributeHelperEngine::CheckIsEditorScript(ostrac::TypeObject* klass)
{
    ostrac::Class* executeInEditMode = ostrac::ClassOf<ExecuteInEditMode>();
    for (ostrac::Class* type : ScriptClassChain(klass))
    {
        if (type->HasAttribute(executeInEditMode))
            return true;
    }
    return false;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::AttributeHelperEngine, ostrac::Object)
{
    OSTRAC_METHOD(GetParentTypeDisallowingMultipleInclusion);
    OSTRAC_METHOD(GetRequiredComponents);
    OSTRAC_METHOD(CheckIsEditorScript);
}
