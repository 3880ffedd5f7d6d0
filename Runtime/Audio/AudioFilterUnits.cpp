// The filter-unit queries and the walk over a game object's components.
#include "Runtime/Audio/AudioFilterUnits.h"

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
constexpr int kAudioFilterClassID = 181;
constexpr int kMonoBehaviourClassID = 114;

// Default member initialisers leave every pointer null until SetAudioFilterUnitQueries copies a
// table in, so each use below tests its pointer first.
AudioFilterUnitQueries g_FilterUnitQueries;

bool IsBuiltInFilter(const Moxel::Component& component)
{
    return Object::ClassDerivesFrom(component.GetClassIDVirtual(), kAudioFilterClassID);
}

bool IsScriptBehaviour(const Moxel::Component& component)
{
    return Object::ClassDerivesFrom(component.GetClassIDVirtual(), kMonoBehaviourClassID);
}
}  // namespace

void SetAudioFilterUnitQueries(const AudioFilterUnitQueries& queries) { g_FilterUnitQueries = queries; }

const AudioFilterUnitQueries& GetAudioFilterUnitQueries() { return g_FilterUnitQueries; }

// The class test guards the installed query, which is therefore handed built-in filters and no
// other component.
FMOD::DSP* BuiltInFilterUnit(Moxel::Component& component, bool create)
{
    if (g_FilterUnitQueries.builtInUnit == nullptr || !IsBuiltInFilter(component))
        return nullptr;
    return g_FilterUnitQueries.builtInUnit(component, create);
}

// Units are appended and the array is not cleared first, so the caller passes an empty one for a
// fresh list. Null units are skipped: a filter with a unit, a filter without one and a plain
// component add one entry in total.
void CollectFilterUnits(const Moxel::GameObject& gameObject, bool create, DynamicArray<FMOD::DSP*>& units)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Moxel::Component& component = *gameObject.GetComponentPtrAtIndex(i);
        FMOD::DSP* unit = nullptr;
        // The class alone picks the branch. A built-in filter whose unit is null is not tried
        // again as a script behaviour.
        if (IsBuiltInFilter(component))
            unit = BuiltInFilterUnit(component, create);
        else if (IsScriptBehaviour(component) && g_FilterUnitQueries.scriptUnit != nullptr)
            unit = g_FilterUnitQueries.scriptUnit(component, create);
        if (unit != nullptr)
            units.push_back(unit);
    }
}

// Sorts components by the same class tests as CollectFilterUnits, so a unit is released through
// the query pair that supplied it.
void ReleaseFilterUnits(const Moxel::GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Moxel::Component& component = *gameObject.GetComponentPtrAtIndex(i);
        if (IsBuiltInFilter(component))
        {
            if (g_FilterUnitQueries.releaseBuiltIn != nullptr)
                g_FilterUnitQueries.releaseBuiltIn(component);
        }
        else if (IsScriptBehaviour(component) && g_FilterUnitQueries.releaseScript != nullptr)
            g_FilterUnitQueries.releaseScript(component);
    }
}

void* ScriptFilterOf(FMOD::DSP* unit)
{
    return g_FilterUnitQueries.scriptFilterOf != nullptr ? g_FilterUnitQueries.scriptFilterOf(unit) : nullptr;
}
