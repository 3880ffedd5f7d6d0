// Component queries by managed type over a game object's hierarchy.
#include "Runtime/Mono/ScriptingComponentQueries.h"

#include <vector>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjectQueries.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
using WrapperList = std::vector<ScriptingObjectRef, stl_allocator<ScriptingObjectRef, kMemTempAllocId>>;

// What a component must be to match: of the engine class (or derived), or,
// for a script class, a script component whose instance is of the class.
struct SearchedType
{
    // Null when the search object yields no class; the class ID is then -1.
    ScriptingClassPtr klass;
    // Zero or above selects the engine ID test; -1 selects the test on the script instance.
    int classID;
    // The class's own, read once for every component tested.
    bool isInterface;
    // The searched class's own depth in its hierarchy, handed to HasBaseAt together with the
    // class.
    uint32_t depth;

    bool Accepts(const Moxel::Component& component) const
    {
        // Engine IDs settle this without touching the managed side, so a component with no wrapper
        // yet can match too.
        if (classID >= 0)
            return component.IsDerivedFrom(classID);
        // An exact comparison, not a derived one: only components with this very ID go on to the
        // instance test.
        if (component.GetCachedClassID() != MonoBehaviour::kClassID)
            return false;
        // A script component's instance is its cached wrapper: its class is
        // read without holding it, and only a match is retained.
        ScriptingObject* cached = component.GetCachedScriptingObject();
        // A script component without an instance has no managed class to compare, so it matches no
        // script class.
        if (cached == nullptr)
            return false;
        const ostrac::Class* instanceClass = FromEngineWrapper(cached)->GetClass();
        if (instanceClass == klass)
            return true;
        // An interface is not part of the base chain, so it needs the full assignability test; a
        // class can be looked for at its known depth.
        return isInterface ? instanceClass->IsSubclassOf(klass) : instanceClass->HasBaseAt(depth, klass);
    }

    // The wrapper of a component that Accepts.
    ScriptingObjectRef Wrap(Moxel::Component& component) const
    {
        // Accepts did not look for a wrapper on this path, so it is obtained here, and callers
        // allow for a null result.
        if (classID >= 0)
            return GetScriptingWrapper(&component);
        // Depends on Accepts having just found this pointer non-null for the same component; do
        // not call Wrap without it.
        return ScriptingObjectRef(FromEngineWrapper(component.GetCachedScriptingObject()));
    }
};

SearchedType Classify(ScriptingObjectPtr searchType)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(searchType);
    const ScriptingManager* manager = GetScriptingManager();
    // Asks the manager and not ScriptingClassToClassID: that one answers 114 for a script class,
    // and the ID test would then accept every script component whatever its class.
    const int classID = manager != nullptr && klass != nullptr ? manager->GetClassIDForScriptingClass(klass) : -1;
    const bool isInterface = klass != nullptr && klass->IsInterface();
    return SearchedType{klass, classID, isInterface, klass != nullptr ? klass->GetDepth() : 0};
}

// Where the matches go; Take is false once the search is to stop. The first
// match alone is held without a list, so that the query for one component
// allocates nothing.
struct EveryMatch
{
    // Refers to the caller's list, which must outlive the walk.
    WrapperList& matches;

    bool Take(ScriptingObjectRef&& match)
    {
        matches.push_back(std::move(match));
        return true;
    }
};

struct FirstMatch
{
    // Stays null when nothing matches, and that null becomes the query's answer.
    ScriptingObjectRef match;

    bool Take(ScriptingObjectRef&& found)
    {
        match = std::move(found);
        // False travels back through Collect, VisitChildren and Visit, so no further object is
        // looked at.
        return false;
    }
};

// Offers the matching components of one game object, in component order, to the collector. False
// means only that the collector has ended the search; an inactive object or one without matches
// returns true, so the walk goes on.
template <class Matches>
bool Collect(Moxel::GameObject& gameObject, const SearchedType& type, const GetComponentsArgs& args, Matches& matches)
{
    // Skips this object's components only. The walk still visits its children or parents, each
    // tested for itself.
    if (!args.includeInactive && !gameObject.IsActive())
        return true;
    const int count = gameObject.GetComponentCount();
    for (int i = 0; i < count; ++i)
    {
        Moxel::Component& component = *gameObject.GetComponentPtrAtIndex(i);
        if (!type.Accepts(component))
            continue;
        ScriptingObjectRef match = type.Wrap(component);
        // A null wrapper is passed over, so it neither ends a search for the first match nor
        // leaves a hole in the results.
        if (match != nullptr && !matches.Take(std::move(match)))
            return false;
    }
    return true;
}

// Goes depth first, each child before its own children. With children B and D, and C below B, the
// order is B, C, D, which decides what a first match is. The recursion is as deep as the
// hierarchy.
template <class Matches>
bool VisitChildren(Transform& transform, const SearchedType& type, const GetComponentsArgs& args, Matches& matches)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = *transform.GetChild(i);
        if (!Collect(child.GetGameObject(), type, args, matches) || !VisitChildren(child, type, args, matches))
            return false;
    }
    return true;
}

// The game object itself comes first in both directions, so its own component wins over one of a
// child or parent.
template <class Matches> void Visit(const SearchedType& type, const GetComponentsArgs& args, Matches& matches)
{
    if (!Collect(*args.gameObject, type, args, matches) || !args.recursive)
        return;
    Transform* transform = args.gameObject->QueryTransform();
    // Without a Transform there is no hierarchy to follow, and the object's own matches are the
    // whole result.
    if (transform == nullptr)
        return;
    // Any direction other than kSearchChildren falls through to the parent walk.
    if (args.direction == kSearchChildren)
    {
        VisitChildren(*transform, type, args, matches);
        return;
    }
    // Climbs from the nearest parent to the root, so a first match is the closest one.
    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        if (!Collect(parent->GetGameObject(), type, args, matches))
            return;
    }
}

// Replaces the contents of a managed List by writing its fields directly, without calling its
// methods. The items array, size and version therefore have to be kept consistent here.
void FillList(ScriptingObjectPtr list, const WrapperList& matches, ScriptingClassPtr elementClass)
{
    ScriptingClassPtr listClass = ScriptingObjectGetClass(list);
    ScriptingFieldPtr itemsField = GetListItemsField(listClass);
    ScriptingFieldPtr sizeField = ScriptingClassGetFieldFromName(listClass, "_size");
    ScriptingFieldPtr versionField = ScriptingClassGetFieldFromName(listClass, "_version");
    // All three fields are looked up before anything is written, so an object that is not the core
    // library's List is left unchanged.
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr)
        return;
    ScriptingArrayPtr items = nullptr;
    itemsField->GetValue(list, &items);
    const int count = static_cast<int>(matches.size());
    // A large enough array is reused. With room for 8 and 3 matches, slots 0 to 2 are set, 3 to 7
    // become null and the size becomes 3.
    if (items == nullptr || ScriptingArrayGetLength(items) < count)
    {
        // The field's declared type gives the new array's element class, so that the array fits
        // the list; the query's class is only the fallback.
        ScriptingClassPtr itemClass = ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(itemsField));
        ostrac::Ref<ostrac::ArrayBase> larger = CreateScriptingArray(itemClass != nullptr ? itemClass : elementClass,
                                                                     count);
        ScriptingArrayPtr raw = larger.Get();
        // The list must receive the array before `larger` goes out of scope at the end of this
        // block, since `items` is a bare pointer that holds nothing.
        itemsField->SetValue(list, &raw);
        items = raw;
    }
    // Runs over the whole capacity, not just the matches: otherwise old entries past the new size
    // would stay referenced by the list.
    for (int i = 0; i < ScriptingArrayGetLength(items); ++i)
        SetScriptingArrayElementPtr(items, i, i < count ? matches[static_cast<size_t>(i)].Get() : nullptr);
    int32_t version = 0;
    versionField->GetValue(list, &version);
    // List enumerators compare this number, so a loop running over the list notices that its
    // contents were replaced.
    ++version;
    sizeField->SetValue(list, &count);
    versionField->SetValue(list, &version);
}
}  // namespace

ScriptingObjectRef ScriptingGetComponentOfType(Moxel::GameObject& gameObject, ScriptingObjectPtr searchType)
{
    // The query scripts make most: one game object, the first match, so the
    // general walk's arguments and visits are left out.
    if (searchType == nullptr)
        RaiseArgumentException("Type cannot be null.");
    // The raise above does not return, so the search type is not null from here on.
    const SearchedType type = Classify(searchType);
    const int count = gameObject.GetComponentCount();
    for (int i = 0; i < count; ++i)
    {
        Moxel::Component& component = *gameObject.GetComponentPtrAtIndex(i);
        if (!type.Accepts(component))
            continue;
        // A null wrapper does not end the search; the next component is tried.
        if (ScriptingObjectRef match = type.Wrap(component))
            return match;
    }
    return nullptr;
}

ScriptingObjectRef GetComponentsImplementation(const GetComponentsArgs& args)
{
    // Tested before the game object, so a null type raises even when there is no object to search.
    if (args.searchType == nullptr)
        RaiseArgumentException("Type cannot be null.");
    if (args.gameObject == nullptr)
        return nullptr;
    const SearchedType type = Classify(args.searchType);
    // Takes precedence over a result list: with both set, the match is returned and the list is
    // not touched.
    if (args.firstOnly)
    {
        FirstMatch first;
        Visit(type, args, first);
        // A member of a local is not moved from by a plain return, hence the explicit move.
        return std::move(first.match);
    }
    // Holds a reference to each match until the list or array has been filled from it.
    WrapperList matches;
    EveryMatch every{matches};
    Visit(type, args, every);
    const ScriptingManager* manager = GetScriptingManager();
    // Without a manager the Component class cannot be had, so the searched class is used whatever
    // the flag says.
    ScriptingClassPtr elementClass = args.useSearchTypeAsArrayReturnType || manager == nullptr
                                         ? type.klass
                                         : manager->GetCommonClasses().component;
    // With no matches the list is still written and ends up with size 0.
    if (args.resultList != nullptr)
    {
        FillList(args.resultList, matches, elementClass);
        return nullptr;
    }
    // Bare pointers for the array call; `matches` keeps the objects alive meanwhile and must not
    // be changed before it.
    std::vector<ScriptingObjectPtr, stl_allocator<ScriptingObjectPtr, kMemTempAllocId>> pointers;
    for (const ScriptingObjectRef& match : matches)
        pointers.push_back(match.Get());
    return CreateScriptingObjectArray(pointers.data(), static_cast<int>(pointers.size()), elementClass);
}

namespace
{
// Calls one of AttributeHelperEngine's queries with the class's type.
ScriptingObjectRef AskAttributeHelper(ScriptingMethodPtr CommonScriptingClasses::*query, ScriptingClassPtr klass)
{
    const ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr || klass == nullptr)
        return nullptr;
    // The member pointer picks which of the helper's methods is called, so both queries share the
    // checks and the argument set-up.
    ScriptingInvocation invocation(manager->GetCommonClasses().*query);
    // The manager can be present while the helper method was not found; the answer is then null,
    // as for a null class.
    if (invocation.method == nullptr)
        return nullptr;
    invocation.Arguments().AddObject(ScriptingClassGetTypeObject(klass));
    return invocation.Invoke();
}
}  // namespace

ScriptingObjectRef GetRequiredComponents(ScriptingClassPtr klass)
{
    return AskAttributeHelper(&CommonScriptingClasses::attributeHelperEngineGetRequiredComponents, klass);
}

void GetRequiredComponentClasses(ScriptingClassPtr klass, ScriptingClassList& classes)
{
    // Cleared before the query, so the early return below leaves an empty list and not the
    // caller's old entries.
    classes.clear();
    ScriptingObjectRef types = GetRequiredComponents(klass);
    ScriptingArrayPtr array = types != nullptr ? ScriptingObjectToArray(types.Get()) : nullptr;
    if (array == nullptr)
        return;
    for (int i = 0; i < ScriptingArrayGetLength(array); ++i)
    {
        // Elements that give no class are dropped, so the list can be shorter than the array and
        // its indices need not agree.
        if (ScriptingClassPtr required = ScriptingTypeObjectToClass(GetScriptingArrayElementPtr(array, i)))
            classes.push_back(required);
    }
}

ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    ScriptingObjectRef type =
        AskAttributeHelper(&CommonScriptingClasses::attributeHelperEngineGetParentTypeDisallowingMultipleInclusion, klass);
    return type != nullptr ? ScriptingTypeObjectToClass(type.Get()) : nullptr;
}
