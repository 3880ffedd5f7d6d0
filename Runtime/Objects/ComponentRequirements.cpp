// The rule tables, keyed by class ID. A rule for a class covers every class
// registered as derived from it when the tables are built.
#include "Runtime/Objects/ComponentRequirements.h"

#include <algorithm>
#include <bitset>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
// Unused name slots stay null.
struct ClassRule
{
    // The array sizes limit a rule to 14 classes and 4 others; a longer row does not compile. The
    // longest row names 13 classes.
    const char* classes[14];
    const char* others[4];
};

// Rows add up: a class reached by several rows, by its own name or through a base class, collects
// the others of all of them, each once.
const ClassRule kRequirementRules[] = {
    {{"Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter", "WorldParticleCollider",
           "ParticleSystem", "ParticleSystemRenderer", "Camera", "Light", "SpriteRenderer", "Rigidbody",
           "Rigidbody2D", "Collider2D"},
     {"Transform"}},
    {{"Joint2D"}, {"Transform", "Rigidbody2D"}},
    {{"ConstantForce2D"}, {"Rigidbody2D"}},
    {{"GUIElement", "AudioSource", "AudioListener", "AudioReverbZone"}, {"Transform"}},
    {{"AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter", "AudioReverbFilter",
           "AudioHighPassFilter", "AudioChorusFilter"},
     {"AudioBehaviour"}},
    {{"TextMesh"}, {"Transform", "MeshRenderer"}},
    {{"Collider"}, {"Transform"}},
    {{"Joint", "ConstantForce"}, {"Rigidbody"}},
    {{"FlareLayer", "GUILayer"}, {"Camera"}},
    {{"Halo"}, {"Transform"}},
    {{"Canvas"}, {"RectTransform"}},
    {{"Cloth"}, {"Transform", "SkinnedMeshRenderer"}},
};

// A row works in one direction, from the class being added to those already present. Mutual
// exclusion therefore needs a row on each side, as MeshFilter and TextMesh have. Effector2D names
// itself, so an effector already present conflicts with a new one.
const ClassRule kConflictRules[] = {
    {{"MeshFilter"}, {"TextMesh", "SpriteRenderer"}},
    {{"TextMesh"}, {"MeshFilter"}},
    {{"MeshRenderer"}, {"SpriteRenderer"}},
    {{"SpriteRenderer"}, {"MeshFilter", "MeshRenderer"}},
    {{"Rigidbody", "Collider", "Joint", "ConstantForce"}, {"Rigidbody2D", "Collider2D", "Joint2D"}},
    {{"Rigidbody2D", "Collider2D", "Joint2D"}, {"Rigidbody", "Collider", "Joint", "ConstantForce"}},
    {{"PhysicsUpdateBehaviour2D"}, {"Rigidbody", "Collider", "Joint"}},
    {{"Effector2D"}, {"Rigidbody", "Collider", "Effector2D"}},
};

// These names are not widened to derived classes, so each concrete collider or joint that may
// repeat has to be listed itself.
const char* const kMultipleInclusion[] = {
    "SpringJoint2D", "DistanceJoint2D",  "HingeJoint2D",   "SliderJoint2D",   "WheelJoint2D",  "ConstantForce2D",
    "HingeJoint",    "FixedJoint",       "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource",
    "OffMeshLink",   "Skybox",           "MonoBehaviour",  "NetworkView",     "BoxCollider",   "SphereCollider",
    "CapsuleCollider", "MeshCollider",   "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D",
};

struct RuleTables
{
    bool built = false;
    // Both arrays are indexed directly by class ID, so an ID must pass IsClassID before it is used
    // here.
    ClassIDList requirements[kClassCount];
    ClassIDList conflicts[kClassCount];
    std::bitset<kClassCount> multipleInclusion;
};

// Start-up only creates the empty tables; the first query fills them, because the rules need the
// class names to be registered. While this is null, queries answer with no rules.
RuleTables* g_RuleTables = nullptr;

void CreateTables(void*) { g_RuleTables = LabelNewObject<RuleTables>(kMemManagerId); }

void DestroyTables(void*)
{
    LabelDeleteObject(g_RuleTables, kMemManagerId);
    g_RuleTables = nullptr;
}

StaticInitCleanupEntry s_TablesEntry(&CreateTables, &DestroyTables, 0);

void InsertSorted(ClassIDList& set, int classID)
{
    // The search finds the first ID not below the new one, which keeps the list sorted and free of
    // duplicates: 4 goes into {2, 8} between the two, and a second 4 changes nothing.
    auto position = std::lower_bound(set.begin(), set.end(), classID);
    if (position == set.end() || *position != classID)
        set.insert(position, classID);
}

// Unregistered names on either side make no rule.
void EnterRules(const ClassRule* rules, size_t count, ClassIDList* table)
{
    ClassIDList derived;
    for (size_t r = 0; r < count; ++r)
    {
        for (const char* name : rules[r].classes)
        {
            // An unused slot becomes -1, so it is skipped by the same test as an unregistered
            // name.
            const int classID = name != nullptr ? Object::StringToClassID(name) : -1;
            if (classID < 0)
                continue;
            derived.clear();
            Object::FindAllDerivedClasses(classID, derived, false);
            for (const char* other : rules[r].others)
            {
                const int otherID = other != nullptr ? Object::StringToClassID(other) : -1;
                if (otherID < 0)
                    continue;
                // Only the left side is widened to derived classes. The other side keeps the ID
                // named in the rule, so whoever reads the lists has to test for derivation, as
                // FindConflictingComponent does.
                for (int derivedID : derived)
                    InsertSorted(table[derivedID], otherID);
            }
        }
    }
}

RuleTables* BuiltTables()
{
    if (g_RuleTables == nullptr || g_RuleTables->built)
        return g_RuleTables;
    // The tables are filled once. A class registered after this point gets no rules.
    g_RuleTables->built = true;
    EnterRules(kRequirementRules, std::size(kRequirementRules), g_RuleTables->requirements);
    EnterRules(kConflictRules, std::size(kConflictRules), g_RuleTables->conflicts);
    for (const char* name : kMultipleInclusion)
    {
        const int classID = Object::StringToClassID(name);
        // The check above matters here: -1 cast to size_t would be far out of range, and
        // bitset::set throws for that.
        if (classID >= 0)
            g_RuleTables->multipleInclusion.set(static_cast<size_t>(classID));
    }
    return g_RuleTables;
}

bool IsClassID(int classID) { return classID >= 0 && classID < kClassCount; }

// The member pointer picks the table, so requirements and conflicts share the first-use build and
// the range check.
const ClassIDList& RuleSet(ClassIDList (RuleTables::*table)[kClassCount], int classID)
{
    // Static, because the function returns a reference that must outlive the call.
    static const ClassIDList kNone;
    RuleTables* tables = BuiltTables();
    if (tables == nullptr || !IsClassID(classID))
        return kNone;
    return (tables->*table)[classID];
}
}  // namespace

const ClassIDList& GetComponentRequirements(int classID)
{
    return RuleSet(&RuleTables::requirements, classID);
}

const ClassIDList& GetComponentConflicts(int classID) { return RuleSet(&RuleTables::conflicts, classID); }

bool DoesComponentAllowMultipleInclusion(int classID)
{
    RuleTables* tables = BuiltTables();
    // The order of the tests matters: bitset::test throws for a position out of range, so the ID
    // is checked first.
    return tables != nullptr && IsClassID(classID) && tables->multipleInclusion.test(static_cast<size_t>(classID));
}

Moxel::Component* FindConflictingComponent(const Moxel::GameObject& gameObject, int classID)
{
    const ClassIDList& conflicts = GetComponentConflicts(classID);
    // A class without conflicts skips the walk over the components altogether.
    for (int i = 0; !conflicts.empty() && i < gameObject.GetComponentCount(); ++i)
    {
        Moxel::Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        for (int conflicting : conflicts)
        {
            // The conflict list holds the classes as the rules name them, so an entry for Collider
            // also has to match components of classes derived from it.
            if (component->IsDerivedFrom(conflicting))
                return component;
        }
    }
    return nullptr;
}
