// Building a script class's cache: its kind, then its message table checked
// against each message's signature; every fault is reported once, here.
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"

#include <cstring>
#include <iterator>
#include <map>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Mono/MonoScriptCacheRegistry.h"
#include "Runtime/Mono/ScriptingClassMapping.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Support/MurmurHash.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/ThreadId.h"

namespace
{
constexpr uint32_t kScriptCacheHashSeed = 0xd00dd00d;
constexpr const char* kReportFile = "Runtime/Mono/MonoScriptCache";

// Indexed by ScriptMessageSlot, so the order must follow the enum. "Start" and "Main" stand twice,
// at 4 and 5 and again at 10 and 11: the same method is offered to the plain slot and to the
// coroutine slot, and CheckFixedSlot decides which of them keep it.
const char* const kSlotNames[] = {
    "Update",        "LateUpdate",     "FixedUpdate",        "Awake",
    "Start",         "Main",           "OnRenderObject",     "OnEnable",
    "OnDisable",     "OnDisableINTERNAL", "Start",           "Main",
    "OnRenderImage", "OnDrawGizmos",   "OnGUI",              "OnValidate",
    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
    "OnDidApplyAnimationProperties", "OnStateEnter", "OnStateExit", "OnStateUpdate",
    "OnStateMove",   "OnStateIK",      "OnStateMachineEnter", "OnStateMachineExit",
};
// This catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(kSlotNames) == kScriptMessageSlotCount);

// Compares the characters, not the pointers, so that a slot name finds a method name stored
// elsewhere. The map's keys are borrowed pointers, and the names must outlive the map.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using MethodsByName = std::map<const char*, ScriptingMethodPtr, CStringLess,
                               stl_allocator<std::pair<const char* const, ScriptingMethodPtr>, kMemTempAllocId>>;

// Everything the builder reports goes through here.
void Report(const Object* owner, const std::string& text)
{
    // Reports can come before a script manager exists or without an owner; the ID is then 0.
    const ScriptingManager* manager = GetScriptingManager();
    LogMessage(text.c_str(), 0, kReportFile, 0, kLogModeScriptCheck, owner != nullptr ? owner->GetInstanceID() : 0,
               manager != nullptr ? manager->GetInstanceID() : 0);
}

const CommonScriptingClasses& Common()
{
    // Without a manager every common class is null, so Derives fails for each of them and a
    // concrete, non-generic class is classified as not derived.
    static const CommonScriptingClasses kNone = {};
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? manager->GetCommonClasses() : kNone;
}

bool Derives(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

// The order of the tests decides the answer: an abstract class derived from MonoBehaviour gives
// kScriptTypeAbstract, not kScriptTypeMonoBehaviour, because abstract and generic are tested
// before the bases.
int Classify(ScriptingClassPtr klass, const CommonScriptingClasses& common)
{
    if (klass == nullptr)
        return kScriptTypeClassNotFound;
    if (ScriptingClassIsAbstract(klass))
        return kScriptTypeAbstract;
    if (ScriptingClassIsGeneric(klass))
        return kScriptTypeGeneric;
    if (Derives(klass, common.monoBehaviour))
        return kScriptTypeMonoBehaviour;
    if (Derives(klass, common.scriptableObject))
        return kScriptTypeScriptableObject;
    return kScriptTypeNotDerived;
}

ScriptingClassPtr ParameterClass(ScriptingMethodPtr method, int index)
{
    ScriptingTypePtr type = ScriptingMethodGetParameterType(method, index);
    return type != nullptr ? ScriptingClassFromType(type) : nullptr;
}

// The class's methods, then its bases' up to the engine's Object; the most
// derived declaration of each name wins, the earliest within a class.
MethodsByName CollectMethods(ScriptingClassPtr klass, ScriptingClassPtr engineObject)
{
    std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, kMemTempAllocId>> chain;
    // The chain runs from the class upwards and includes the engine's Object itself. A class that
    // does not have it as a base is followed to its root.
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        chain.push_back(current);
        if (current == engineObject)
            break;
    }
    MethodsByName byName;
    // Both loops run backwards and later writes replace earlier ones. Bases go in first, so a
    // derived Update replaces an inherited one. If one class lists Update() and then Update(int),
    // Update(int) is written first and Update() replaces it.
    for (auto level = chain.rbegin(); level != chain.rend(); ++level)
    {
        ScriptingMethodList methods;
        ScriptingClassGetMethods(*level, methods);
        for (auto method = methods.rbegin(); method != methods.rend(); ++method)
        {
            // Static methods are left out, so a static method does not hide an inherited instance
            // method of the same name.
            if (ScriptingMethodIsInstance(*method))
                byName[ScriptingMethodGetName(*method)] = *method;
        }
    }
    return byName;
}

bool ReturnsEnumerator(ScriptingMethodPtr method, const CommonScriptingClasses& common)
{
    // Judged by the declared return type: a method declared to return a plain object does not
    // count as a coroutine, whatever it returns when run.
    ScriptingTypePtr type = ScriptingMethodGetReturnType(method);
    return type != nullptr && Derives(ScriptingClassFromType(type), common.iEnumerator);
}

bool IsCoroutineSlot(int slot) { return slot == kSlotCoroutineStart || slot == kSlotCoroutineMain; }
bool IsStartSlot(int slot) { return slot == kSlotStart || slot == kSlotMain; }

// The slot's expected parameter classes; -1 when it takes none.
int ExpectedParameters(int slot, ScriptingMethodPtr method, const CommonScriptingClasses& common,
                       ScriptingClassPtr (&expected)[3])
{
    switch (slot)
    {
        case kSlotRenderImage:
            expected[0] = expected[1] = common.renderTexture;
            return 2;
        case kSlotSerializeNetView:
            expected[0] = common.bitStream;
            expected[1] = common.networkMessageInfo;
            // This message may take one or two parameters. A method with one is checked against
            // the bit stream alone; any other count is checked against two, so zero or three are
            // reported.
            return ScriptingMethodGetParameterCount(method) == 1 ? 1 : 2;
        case kSlotNetworkInstantiate:
            expected[0] = common.networkMessageInfo;
            return 1;
        case kSlotAudioFilterRead:
            expected[0] = common.floatSingleArray;
            expected[1] = common.int32;
            return 2;
        case kSlotStateMachineEnter:
        case kSlotStateMachineExit:
            expected[0] = common.animator;
            expected[1] = common.int32;
            return 2;
        default:
            // Relies on the state slots from kSlotStateEnter to kSlotStateIK being contiguous in
            // the enum. The two state machine slots lie after that range and have their own cases
            // above, with one parameter fewer.
            if (slot >= kSlotStateEnter && slot <= kSlotStateIK)
            {
                expected[0] = common.animator;
                expected[1] = common.animatorStateInfo;
                expected[2] = common.int32;
                return 3;
            }
            return -1;
    }
}

// Returns the method the slot should keep, or null to leave it empty. Slots with expected
// parameters are judged by their signature alone; the others must take no parameters and, apart
// from the two coroutine slots, must not return an enumerator.
ScriptingMethodPtr CheckFixedSlot(int slot, ScriptingMethodPtr method, ScriptingClassPtr klass,
                                  const CommonScriptingClasses& common, const Object* owner)
{
    ScriptingClassPtr expected[3] = {};
    int count = ExpectedParameters(slot, method, common, expected);
    // Minus one means the slot takes no parameters and goes on to the checks below.
    if (count >= 0)
        return CheckMessageSignature(method, klass, expected, count, owner) ? method : nullptr;
    const std::string prefix = std::string("Script error (") + ScriptingClassGetName(klass) + "): " +
                               ScriptingMethodGetName(method);
    if (ScriptingMethodGetParameterCount(method) != 0)
    {
        Report(owner, prefix + "() can not take parameters.");
        return nullptr;
    }
    // An ordinary method passes for each slot it is offered to, so a void Start fills both
    // kSlotStart and kSlotCoroutineStart.
    if (!ReturnsEnumerator(method, common))
        return method;
    if (IsCoroutineSlot(slot))
        return method;
    // A Start or Main that returns an enumerator is no fault: the plain slot stays empty without a
    // report, and the coroutine slot of the same name takes the method.
    if (!IsStartSlot(slot))
        Report(owner, prefix + "() can not be a coroutine.");
    return nullptr;
}

// The managed class a native class ID's parameter must be, by engine class.
bool ParameterMatchesKind(ScriptingClassPtr parameter, int kind, const CommonScriptingClasses& common)
{
    switch (kind)
    {
        // The null test matters when the common class was not found: two nulls would otherwise
        // count as a match.
        case kMessageCollision2DParameter: return parameter == common.collision2D && parameter != nullptr;
        case kMessageCollisionParameter: return parameter == common.collision && parameter != nullptr;
        case kMessageScriptObjectParameter: return true;
        case kMessageBoolParameter: return parameter == common.boolean;
        case kMessageIntParameter: return parameter == common.int32;
        case kMessageFloatParameter: return parameter == common.single;
        default: break;
    }
    // Kinds from 0 up to kClassCount are native class IDs. Anything else that the switch did not
    // handle cannot be looked up in the class table.
    if (kind < 0 || kind >= kClassCount)
        return false;
    int parameterClassID = ScriptingClassToClassID(parameter);
    // The message's class must derive from the parameter's class, so a method may declare a base
    // of what is sent. A managed class without a native class ID is refused.
    return parameterClassID >= 0 && Object::ClassDerivesFrom(kind, parameterClassID);
}

// Names the type for the report only. Class IDs are named from the class table, the remaining
// kinds by the message's own script type name; a null name becomes empty, since a string cannot be
// built from a null pointer.
std::string ExpectedTypeName(const MessageDescriptor& message)
{
    if (message.parameterType == kMessageCollision2DParameter)
        return "Collision2D";
    if (message.parameterType == kMessageCollisionParameter)
        return "Collision";
    if (message.parameterType >= 0 && message.parameterType < kClassCount)
    {
        const char* name = Object::ClassIDToString(message.parameterType);
        return name != nullptr ? name : "";
    }
    return message.scriptParameterType != nullptr ? message.scriptParameterType : "";
}

bool CheckEngineMessage(ScriptingMethodPtr method, const MessageDescriptor& message,
                        const CommonScriptingClasses& common, const Object* owner)
{
    const int count = ScriptingMethodGetParameterCount(method);
    const char* problem = nullptr;
    // Declared out here because problem may point into it until the report is made.
    std::string typeProblem;
    // A method without parameters passes for every message, even one that carries a value; only
    // methods that declare parameters are checked further.
    if (count > 1)
        problem = "The message must have 0 or 1 parameters.\n";
    else if (count == 1 && message.parameterType == kMessageNoParameter)
        problem = "The message may not have any parameters.\n";
    else if (count == 1)
    {
        ScriptingClassPtr parameter = ParameterClass(method, 0);
        // The named type is looked up in the engine's image, and stays null when the message names
        // none or the image is not there.
        ScriptingClassPtr named =
            message.scriptParameterType != nullptr && common.engineImage != nullptr
                ? ScriptingClassFromName(common.engineImage, "MoxelEngine", message.scriptParameterType)
                : nullptr;
        // Three ways to be accepted: the parameter is the system object class, it is exactly the
        // type the message names, or it fits the message's kind.
        bool accepted = parameter != nullptr && (parameter == common.systemObject || (named != nullptr && parameter == named) ||
                                                 ParameterMatchesKind(parameter, message.parameterType, common));
        if (!accepted)
        {
            typeProblem = "This message parameter has to be of type: " + ExpectedTypeName(message) + "\n";
            problem = typeProblem.c_str();
        }
    }
    if (problem == nullptr)
        return true;
    Report(owner, std::string("Script error: ") + message.name + "\n" + problem + "The message will be ignored.");
    return false;
}

// Fills the table in two parts: the fixed slots, then one entry per registered engine message. The
// names are collected once and serve both parts.
void FillMethods(MonoScriptCache& cache, const CommonScriptingClasses& common, const Object* owner)
{
    const MessageRegistry* messages = Moxel::GameObject::GetMessageHandler();
    const int messageCount = messages != nullptr ? messages->GetMessageCount() : 0;
    // Every entry starts as null, meaning "no method". With 28 fixed slots and 100 messages the
    // table has 128 entries, and message 3 is at index 31.
    cache.methods.assign(static_cast<size_t>(kScriptMessageSlotCount + messageCount), nullptr);
    const MethodsByName byName = CollectMethods(cache.klass, common.engineObject);
    for (int slot = 0; slot < kScriptMessageSlotCount; ++slot)
    {
        auto entry = byName.find(kSlotNames[slot]);
        if (entry == byName.end())
            continue;
        ScriptingMethodPtr method = entry->second;
        // For the state machine slots the collected method may be the one StateMachineBehaviour
        // itself declares. The second search stops below that class, so the slot is filled only
        // when a class beneath it declares the method.
        if (slot >= kSlotStateEnter)
        {
            method = FindMethodBelowBase(kSlotNames[slot], cache.klass, common.stateMachineBehaviour);
            if (method == nullptr)
                continue;
        }
        cache.methods[static_cast<size_t>(slot)] = CheckFixedSlot(slot, method, cache.klass, common, owner);
    }
    for (int i = 0; i < messageCount; ++i)
    {
        const MessageDescriptor message = messages->GetMessageDescriptor(i);
        // A message not meant for scripts keeps its null entry instead of being left out, so the
        // index stays kScriptMessageSlotCount + i for the later ones.
        if ((message.options & kMessageToScripts) == 0)
            continue;
        auto entry = byName.find(message.name);
        if (entry != byName.end() && CheckEngineMessage(entry->second, message, common, owner))
            cache.methods[static_cast<size_t>(kScriptMessageSlotCount + i)] = entry->second;
    }
}

MonoScriptCache* BuildMonoScriptCache(ScriptingClassPtr klass, ScriptCacheKey key, uint32_t hash, const Object* owner)
{
    const CommonScriptingClasses& common = Common();
    MonoScriptCache* cache = LabelNewObject<MonoScriptCache>(kMemScriptManagerId);
    cache->klass = klass;
    cache->key = std::move(key);
    cache->hash = hash;
    cache->scriptType = Classify(klass, common);
    // A class of a failed kind still gets a cache, with an empty method table, so GetMethod
    // returns null for each slot.
    if (!IsValidScriptType(cache->scriptType))
        return cache;
    FillMethods(*cache, common, owner);
    cache->isStateMachineBehaviour = Derives(klass, common.stateMachineBehaviour);
    // The attribute class is tested first because it is null when it was not found; the flag then
    // stays false.
    cache->sharedBetweenAnimators =
        common.sharedBetweenAnimatorsAttribute != nullptr &&
        ScriptingClassHasAttribute(klass, common.sharedBetweenAnimatorsAttribute);
    return cache;
}

// Two classes named Animator and Int32 give "Animator and Int32."; a class that was not found adds
// an empty name.
std::string ParameterNames(const ScriptingClassPtr* expected, int count)
{
    std::string names;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            names += " and ";
        names += expected[i] != nullptr ? ScriptingClassGetName(expected[i]) : "";
    }
    return names + ".";
}
}  // namespace

std::string FormatScriptTypeError(int type, const char* className)
{
    const bool named = className != nullptr && className[0] != '\0';
    const char* name = named ? className : "Unknown";
    switch (type)
    {
        case kScriptTypeNotDerived:
            return std::string("The class named '") + name + "' is not derived from MonoBehaviour or ScriptableObject!";
        case kScriptTypeAbstract:
            return std::string("The class named '") + name + "' is abstract. The script class can't be abstract!";
        case kScriptTypeGeneric:
            return std::string("The class named '") + name +
                   "' is generic. Generic MonoBehaviours are not supported!";
        case kScriptTypeClassNotFound:
            // The class the script names is what a developer looks for; a
            // behaviour stored without a script has none to name.
            return std::string("The referenced script on this Behaviour is missing!") +
                   (named ? std::string(" The script names the class '") + name + "'." : std::string());
        // Reached by the two valid kinds and also by kScriptTypeNoCache, which therefore has no
        // message.
        default: return "";
    }
}

ScriptCacheKey MakeScriptCacheKey(ScriptingClassPtr klass)
{
    // Every missing class shares this key, and so one cache, whatever name the script gave. It
    // contains no colon, so it cannot equal the key of a real class.
    if (klass == nullptr)
        return "ClassNotFound";
    // Class Door of namespace Game in image Main gives "Main:Game:Door"; without a namespace it is
    // "Main::Door", the empty part keeping its place.
    ScriptCacheKey key = ScriptingClassGetImageName(klass);
    key += ':';
    key += ScriptingClassGetNamespace(klass);
    key += ':';
    key += ScriptingClassGetName(klass);
    return key;
}

uint32_t HashScriptCacheKey(const ScriptCacheKey& key)
{
    return MurmurHash2(key.data(), key.size(), kScriptCacheHashSeed);
}

MonoScriptCache* GetMonoScriptCache(ScriptingClassPtr klass, const Object* owner)
{
    ScriptCacheKey key = MakeScriptCacheKey(klass);
    const uint32_t hash = HashScriptCacheKey(key);
    // Built under the lock, so the loading thread and the main thread never
    // publish two caches of one class.
    Mutex::AutoLock lock(GetScriptCacheMutex());
    // The key is passed along with the hash because two different keys can hash to the same value.
    if (MonoScriptCache* cache = FindScriptCache(hash, key))
        return cache;
    // The key is moved away here, so the hash and the lookup must come before this line. Faults
    // are reported during the build, so a class found in the registry is not reported again.
    MonoScriptCache* cache = BuildMonoScriptCache(klass, std::move(key), hash, owner);
    // The count of 1 set at creation belongs to the registry. The caller gets a pointer it does
    // not own; one that keeps it has to call Retain or use AcquireMonoScriptCache.
    RegisterScriptCache(*cache);
    return cache;
}

MonoScriptCache* AcquireMonoScriptCache(ScriptingClassPtr klass, const Object* owner)
{
    // GetMonoScriptCache takes the same mutex again while it is held here, so it must be one that
    // a thread can lock repeatedly.
    Mutex::AutoLock lock(GetScriptCacheMutex());
    MonoScriptCache* cache = GetMonoScriptCache(klass, owner);
    cache->Retain();
    return cache;
}

void MonoScriptCache::Retain()
{
    refCount.fetch_add(1);
    RegisterScriptCache(*this);
}

void MonoScriptCache::Release()
{
    // fetch_sub returns the count before the subtraction, hence the further minus one: a count of
    // 2 leaves 1. As the step is atomic, just one caller sees the count reach 0 and destroys the
    // cache.
    const int32_t left = refCount.fetch_sub(1) - 1;
    if (left != 0)
    {
        // References remain, so the registry decides whether its own is the last one and the entry
        // should go.
        ReleaseScriptCacheEntry(*this);
        return;
    }
    // The field command lists belong to this cache and are reached through its pointer, so they go
    // before the cache does. Nothing may touch the members after the deletion.
    DestroyScriptFieldCommandCache(fieldCommands.load());
    LabelDeleteObject(this, kMemScriptManagerId);
}

ScriptingMethodPtr MonoScriptCache::GetMethod(int slot) const
{
    // The lower bound is tested before the cast, which would turn a negative slot into a huge
    // index.
    return slot >= 0 && static_cast<size_t>(slot) < methods.size() ? methods[static_cast<size_t>(slot)] : nullptr;
}

ScriptingMethodPtr MonoScriptCache::FindInstanceMethod(const char* name)
{
    // The name cache is read and written here without a lock, so this has to stay on one thread.
    MOXEL_ASSERT_MAIN_THREAD();
    // A non-null result means the name was looked up before; the method it points to may itself be
    // null, which is a remembered miss.
    if (const ScriptingMethodPtr* found = m_InstanceMethodsByName.Find(name))
        return *found;
    ScriptingMethodPtr method = FindScriptingMethod(klass, name, -1, kScriptingMethodInstanceOnly);
    m_InstanceMethodsByName.Store(name, method);
    return method;
}

bool CheckMessageSignature(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, const Object* owner)
{
    const char* className = ScriptingClassGetName(klass);
    const char* methodName = ScriptingMethodGetName(method);
    // The count must match exactly. It is checked first, so that the loop below asks only for
    // parameters the method has.
    if (ScriptingMethodGetParameterCount(method) != count)
    {
        Report(owner, std::string("Script error (") + className + "): " + methodName + ".\n" +
                        "The function must have exactly " + std::to_string(count) + " parameters.\n" +
                        "The function will be ignored.");
        return false;
    }
    const ScriptingClassPtr systemObject = Common().systemObject;
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr declared = ParameterClass(method, i);
        // The expected class must derive from the declared one, so a method may declare a base
        // class of what it will receive, or the system object class for any argument. The first
        // mismatch ends the check, but the report lists all expected types.
        if (declared != nullptr && (declared == systemObject || Derives(expected[i], declared)))
            continue;
        Report(owner, std::string("Script error(") + className + "): " + methodName + ".\n" +
                        "The function parameters have to be of type: " + ParameterNames(expected, count) + "\n" +
                        "The function will be ignored.");
        return false;
    }
    return true;
}

ScriptingMethodPtr FindMethodBelowBase(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // The stop class itself is not searched, so starting at it gives null. If it is null or not
    // among the bases, the walk goes on to the root.
    for (ScriptingClassPtr current = klass; current != nullptr && current != stopClass;
         current = ScriptingClassGetParent(current))
    {
        // The search is limited to the current class; one that also looked into bases could return
        // a method of the stop class or above it.
        if (ScriptingMethodPtr method = FindScriptingMethod(current, name, -1, kScriptingMethodThisClassOnly))
            return method;
    }
    return nullptr;
}
