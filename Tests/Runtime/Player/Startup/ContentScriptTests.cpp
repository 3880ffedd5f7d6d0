// Script components of the content's scenes on a started engine: read on
// the loading thread with the field values their text gives, cloned into an
// instance of their own, read by name from a stored layout their class no
// longer has, and kept without an instance when their class is missing; their
// references to objects stored before and after them arrive before Awake.
#include <string>
#include <vector>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/ScriptableObject.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Game/Shelf.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SceneFileSupport.h"
#include "Tests/Support/StartupTestSupport.h"

namespace storedshelves
{
// The shelf as an older build stored it: its aisle has since gone, and its
// price, titles and sign came later.
class OldShelf : public MoxelEngine::MonoBehaviour
{
public:
    int32_t capacity = 0;
    ostrac::Ref<ostrac::String> genre;
    int32_t aisle = 0;
};

// A shelf whose sign was stored as a game object, not its transform.
class MisfiledShelf : public MoxelEngine::MonoBehaviour
{
public:
    int32_t capacity = 0;
    ostrac::Ref<MoxelEngine::GameObject> sign;
};

// A script data asset, kept in an asset file rather than on a game object.
class StockSettings : public MoxelEngine::ScriptableObject
{
public:
    int32_t reorderLevel = 0;
};

// The fields of the till that both its stored and its read forms have: its
// scene's objects, stored before and after the till's own component.
class TillFields : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Ref<MoxelEngine::Transform> entrance;
    ostrac::Ref<MoxelEngine::Transform> backShelf;
    ostrac::Array<ostrac::Ref<MoxelEngine::Transform>> route;
    ostrac::Ref<TillFields> partner;
    ostrac::Ref<MoxelEngine::Transform> removed;
};

// The till as it is read: what its fields hold when it wakes is noted.
class Till : public TillFields
{
public:
    ostrac::Ref<MoxelEngine::Transform> misfiled;
    void Awake();
};

// The till as it was stored: misfiled names a game object, not its transform.
class StoredTill : public TillFields
{
public:
    ostrac::Ref<MoxelEngine::GameObject> misfiled;
};

// The instance IDs a till's fields name in its Awake; 0 for null or destroyed.
struct TillAwakeView
{
    int32_t till = 0;
    int32_t entrance = 0;
    int32_t backShelf = 0;
    std::vector<int32_t> route;
    int32_t partner = 0;
    ostrac::Object* partnerInstance = nullptr;
    int32_t removed = 0;
    int32_t misfiled = 0;
};
std::vector<TillAwakeView> g_TillAwakeViews;

int32_t LiveInstanceID(const MoxelEngine::Object* object)
{
    return MoxelEngine::Object::EqualsNull(object) ? 0 : object->GetInstanceID();
}

void Till::Awake()
{
    TillAwakeView view;
    view.till = GetInstanceID();
    view.entrance = LiveInstanceID(entrance.Get());
    view.backShelf = LiveInstanceID(backShelf.Get());
    if (route)
    {
        for (const ostrac::Ref<MoxelEngine::Transform>& stop : route)
            view.route.push_back(LiveInstanceID(stop.Get()));
    }
    view.partner = LiveInstanceID(partner.Get());
    view.partnerInstance = partner.Get();
    view.removed = LiveInstanceID(removed.Get());
    view.misfiled = LiveInstanceID(misfiled.Get());
    g_TillAwakeViews.push_back(view);
}
}  // namespace storedshelves

OSTRAC_GAME_CLASS(storedshelves::OldShelf, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(capacity, genre, aisle); }

OSTRAC_GAME_CLASS(storedshelves::MisfiledShelf, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(capacity, sign); }

OSTRAC_GAME_CLASS(storedshelves::StockSettings, MoxelEngine::ScriptableObject) { OSTRAC_FIELDS(reorderLevel); }

OSTRAC_GAME_CLASS(storedshelves::TillFields, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(entrance, backShelf, route, partner, removed);
}

OSTRAC_GAME_CLASS(storedshelves::Till, storedshelves::TillFields) { OSTRAC_FIELDS(misfiled); }

OSTRAC_GAME_CLASS(storedshelves::StoredTill, storedshelves::TillFields) { OSTRAC_FIELDS(misfiled); }

namespace
{
using bookstore::Shelf;
using ContentScriptTest = StartupTest;

constexpr char kMissingScriptMessage[] = "The referenced script on this Behaviour is missing!";
constexpr char kLayoutMessage[] = "A script behaviour has a different serialization layout when loading.";

Moxel::GameObject* FindNamed(const char* name)
{
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(Moxel::GameObject::kClassID, &instanceIDs, true);
    for (int32_t instanceID : instanceIDs)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(instanceID));
        if (std::string(gameObject->GetName()) == name)
            return gameObject;
    }
    return nullptr;
}

MonoBehaviour* ScriptComponentOf(const char* gameObjectName)
{
    Moxel::GameObject* gameObject = FindNamed(gameObjectName);
    return gameObject != nullptr
               ? static_cast<MonoBehaviour*>(gameObject->QueryComponentExactClassID(MonoBehaviour::kClassID))
               : nullptr;
}

// The scene is read on the preload thread; the wait ends with it woken.
void LoadSceneAndWait(const char* name)
{
    LoadSceneOperation* operation = LoadSceneAsync(name, -1, false, false);
    ASSERT_NE(nullptr, operation);
    GetPreloadManager().WaitForAllOperationsToComplete();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
}

std::string Text(const ostrac::String* text) { return text != nullptr ? std::string(text->ToUtf8().c_str()) : "(null)"; }

std::vector<std::string> Titles(const Shelf& shelf)
{
    std::vector<std::string> titles;
    if (shelf.titles)
    {
        for (int32_t i = 0; i < shelf.titles->Count(); ++i)
            titles.push_back(Text((*shelf.titles)[i].Get()));
    }
    return titles;
}

struct ContentShelf
{
    const char* scene;  // null: the first scene, loaded at start
    const char* gameObject;
    int32_t capacity;
    float pricePerBook;
    const char* genre;
    std::vector<std::string> titles;
    const char* signObject;  // whose transform the sign field names
};

const ContentShelf kContentShelves[] = {
    {nullptr, "Arrivals", 8, 12.5f, "New Arrivals", {"The Quiet Harbour", "Ink and Rain"}, "Sign"},
    {"Store", "Shelf", 40, 7.75f, "Mystery", {"The Locked Attic", "Nine Lanterns", "A Case of Salt"}, "Counter"},
};

void ExpectContentShelf(const ContentShelf& expected)
{
    MonoBehaviour* behaviour = ScriptComponentOf(expected.gameObject);
    ASSERT_NE(nullptr, behaviour) << expected.gameObject;
    ASSERT_NE(nullptr, behaviour->GetScript()) << expected.gameObject;
    EXPECT_EQ("Shelf", behaviour->GetScriptClassName());
    ASSERT_NE(nullptr, behaviour->GetInstance()) << expected.gameObject;
    const Shelf& shelf = *static_cast<Shelf*>(behaviour->GetInstance());
    EXPECT_EQ(expected.capacity, shelf.capacity);
    EXPECT_EQ(expected.pricePerBook, shelf.pricePerBook);
    EXPECT_EQ(expected.genre, Text(shelf.genre.Get()));
    EXPECT_EQ(expected.titles, Titles(shelf));
    Moxel::GameObject* sign = FindNamed(expected.signObject);
    ASSERT_NE(nullptr, sign);
    ASSERT_TRUE(shelf.sign);
    EXPECT_EQ(sign->QueryTransform()->GetInstanceID(), shelf.sign->m_InstanceID);
}

TEST_F(ContentScriptTest, TheShelvesOfBothScenesLoadWithTheFieldsTheirTextGives)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        LogCapture log;
        ASSERT_TRUE(StartEngine(folder));
        for (const ContentShelf& expected : kContentShelves)
        {
            if (expected.scene != nullptr)
                LoadSceneAndWait(expected.scene);
            ExpectContentShelf(expected);
        }
        EXPECT_FALSE(log.Contains(kMissingScriptMessage));
        EXPECT_FALSE(log.Contains(kLayoutMessage));
        StopEngine();
    });
}

TEST_F(ContentScriptTest, ACloneOfALoadedShelfHoldsAnInstanceOfItsOwnWithTheSameValues)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        LoadSceneAndWait("Store");
        MonoBehaviour* source = ScriptComponentOf("Shelf");
        ASSERT_NE(nullptr, source);
        auto* cloneObject = static_cast<Moxel::GameObject*>(CloneObject(source->GetGameObject()));
        ASSERT_NE(nullptr, cloneObject);
        auto* clone = static_cast<MonoBehaviour*>(cloneObject->QueryComponentExactClassID(MonoBehaviour::kClassID));
        ASSERT_NE(nullptr, clone);
        ASSERT_NE(nullptr, clone->GetInstance());
        EXPECT_NE(source->GetInstance(), clone->GetInstance());
        EXPECT_EQ(source->GetScriptInstanceID(), clone->GetScriptInstanceID());
        Shelf& original = *static_cast<Shelf*>(source->GetInstance());
        Shelf& copy = *static_cast<Shelf*>(clone->GetInstance());
        EXPECT_EQ(40, copy.capacity);
        EXPECT_EQ(7.75f, copy.pricePerBook);
        EXPECT_EQ("Mystery", Text(copy.genre.Get()));
        EXPECT_EQ(Titles(original), Titles(copy));
        EXPECT_EQ(original.sign.Get(), copy.sign.Get());
        copy.capacity = 41;
        EXPECT_EQ(40, original.capacity);
        DestroyObjectWithChecks(cloneObject, false);
        StopEngine();
    });
}

// Replaces the second scene's file with one game object whose script
// component names a script of the class name given; the component is bound
// to storedClass (may be null) when it is written.
void WriteStoreWithScript(const std::string& folder, const char* scriptClassName, ScriptingClassPtr storedClass)
{
    MonoScript* script = ProduceObject<MonoScript>();
    script->Reset();
    script->Init(MonoScript::ScriptString(), scriptClassName, "", "Game.dll", false);
    Moxel::GameObject& gameObject = CreateGameObject("Stored Shelf", "Transform", nullptr);
    TempString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, storedClass, &error));
    ASSERT_NE(nullptr, behaviour) << error.c_str();
    if (storedClass == ostrac::ClassOf<storedshelves::OldShelf>())
    {
        auto* old = static_cast<storedshelves::OldShelf*>(behaviour->GetInstance());
        old->capacity = 31;
        old->genre = ostrac::String::Create("Atlases");
        old->aisle = 4;
    }
    else if (storedClass == ostrac::ClassOf<storedshelves::MisfiledShelf>())
    {
        auto* misfiled = static_cast<storedshelves::MisfiledShelf*>(behaviour->GetInstance());
        misfiled->capacity = 31;
        misfiled->sign = ostrac::Ref<MoxelEngine::GameObject>(
            static_cast<MoxelEngine::GameObject*>(GetScriptingWrapper(&gameObject).Get()));
    }
    behaviour->SetScriptInstanceID(script->GetInstanceID());
    EXPECT_TRUE(
        WriteSceneFile(SceneFilePath(folder, "Store"), {&gameObject, gameObject.QueryTransform(), behaviour, script}));
    DestroySingleObject(script);
}

// The second scene loaded and its stored shelf's instance; null, failed, without one.
const Shelf* LoadStoredShelf()
{
    LoadSceneAndWait("Store");
    MonoBehaviour* behaviour = ScriptComponentOf("Stored Shelf");
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ADD_FAILURE() << "the stored shelf has no instance";
        return nullptr;
    }
    return static_cast<Shelf*>(behaviour->GetInstance());
}

TEST_F(ContentScriptTest, AStoredLayoutTheClassNoLongerHasIsReadByFieldName)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        WriteStoreWithScript(folder, "Shelf", ostrac::ClassOf<storedshelves::OldShelf>());
        LogCapture log;
        const Shelf* stored = LoadStoredShelf();
        ASSERT_NE(nullptr, stored);
        const Shelf& shelf = *stored;
        // Fields of both layouts are read; the new ones keep the constructor's values.
        EXPECT_EQ(31, shelf.capacity);
        EXPECT_EQ("Atlases", Text(shelf.genre.Get()));
        EXPECT_EQ(4.5f, shelf.pricePerBook);
        EXPECT_FALSE(shelf.sign);
        EXPECT_FALSE(log.Contains(kLayoutMessage));
        StopEngine();
    });
}

// The stored reference names the game object itself where the field takes a
// transform: it reads as null, with the error, never as the game object.
TEST_F(ContentScriptTest, AStoredReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        WriteStoreWithScript(folder, "Shelf", ostrac::ClassOf<storedshelves::MisfiledShelf>());
        LogCapture log;
        const Shelf* stored = LoadStoredShelf();
        ASSERT_NE(nullptr, stored);
        const Shelf& shelf = *stored;
        EXPECT_EQ(31, shelf.capacity);
        EXPECT_FALSE(shelf.sign);
        EXPECT_TRUE(log.Contains("A reference to a Transform was expected, but instance ID "));
        EXPECT_TRUE(log.Contains(" is a GameObject. The reference is cleared."));
        StopEngine();
    });
}

TEST_F(ContentScriptTest, AScriptWhoseClassIsMissingLeavesTheComponentWithoutAnInstance)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        WriteStoreWithScript(folder, "VanishedShelf", nullptr);
        LogCapture log;
        LoadSceneAndWait("Store");
        MonoBehaviour* behaviour = ScriptComponentOf("Stored Shelf");
        ASSERT_NE(nullptr, behaviour);
        EXPECT_EQ(nullptr, behaviour->GetInstance());
        EXPECT_EQ(nullptr, behaviour->GetClass());
        ASSERT_NE(nullptr, behaviour->GetScript());
        EXPECT_EQ("VanishedShelf", behaviour->GetScriptClassName());
        EXPECT_TRUE(log.Contains(kMissingScriptMessage));
        EXPECT_FALSE(log.Contains(kLayoutMessage));
        StopEngine();
    });
}
// An asset asked for on its own (a resource by its path) is read without
// the file's other objects; its script, stored after it in the file, is
// read first, so the asset binds to its class instead of being refused as a
// read inside a read.
TEST_F(ContentScriptTest, AnAssetReadOnItsOwnBindsTheScriptStoredAfterIt)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        MonoScript* script = ProduceObject<MonoScript>();
        script->Reset();
        script->Init(MonoScript::ScriptString(), "StockSettings", "", "Game.dll", false);
        MonoBehaviour* asset = ProduceObject<MonoBehaviour>();
        asset->Reset();
        asset->SetClass(ostrac::ClassOf<storedshelves::StockSettings>());
        ASSERT_NE(nullptr, asset->GetInstance());
        static_cast<storedshelves::StockSettings*>(asset->GetInstance())->reorderLevel = 12;
        asset->SetScriptInstanceID(script->GetInstanceID());
        const std::string path = folder + "/stock.assets";
        ASSERT_TRUE(WriteSceneFile(path, {asset, script}));
        DestroySingleObject(asset);
        DestroySingleObject(script);

        LogCapture log;
        const int32_t assetID = GetPersistentManager()->InstanceIDForPathAndLocalID(path.c_str(), 1);
        auto* loaded = DynamicObjectCast<MonoBehaviour>(InstanceIDToObject(assetID));
        ASSERT_NE(nullptr, loaded);
        EXPECT_EQ(ostrac::ClassOf<storedshelves::StockSettings>(), loaded->GetClass());
        ASSERT_NE(nullptr, loaded->GetInstance());
        EXPECT_EQ(12, static_cast<storedshelves::StockSettings*>(loaded->GetInstance())->reorderLevel);
        EXPECT_FALSE(log.Contains(kMissingScriptMessage));
        EXPECT_FALSE(log.Contains("Recursive Serialization is not supported"));
        StopEngine();
    });
}

template <class Managed> ostrac::Ref<Managed> WrapperOf(Object* object)
{
    return ostrac::Ref<Managed>(static_cast<Managed*>(GetScriptingWrapper(object).Get()));
}

// The second scene's file replaced by three game objects, path IDs in this
// order: "Entrance", the till's own (with its script component and script),
// "Back Shelf" with a second till component. The first till's fields name
// the transforms before and after it, the later till, a transform the file
// lacks and (misfiled) the later game object.
void WriteStoreWithTill(const std::string& folder)
{
    MonoScript* script = ProduceObject<MonoScript>();
    script->Reset();
    script->Init(MonoScript::ScriptString(), "Till", "", "Game.dll", false);
    TempString error;
    auto addTill = [&](Moxel::GameObject& gameObject) {
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ostrac::ClassOf<storedshelves::StoredTill>(), &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        if (behaviour != nullptr)
            behaviour->SetScriptInstanceID(script->GetInstanceID());
        return behaviour;
    };
    Moxel::GameObject& entrance = CreateGameObject("Entrance", "Transform", nullptr);
    Moxel::GameObject& tillObject = CreateGameObject("Till", "Transform", nullptr);
    MonoBehaviour* till = addTill(tillObject);
    Moxel::GameObject& backShelf = CreateGameObject("Back Shelf", "Transform", nullptr);
    MonoBehaviour* partner = addTill(backShelf);
    Moxel::GameObject& removed = CreateGameObject("Removed", "Transform", nullptr);
    ASSERT_TRUE(till != nullptr && partner != nullptr);

    auto* stored = static_cast<storedshelves::StoredTill*>(till->GetInstance());
    stored->entrance = WrapperOf<MoxelEngine::Transform>(entrance.QueryTransform());
    stored->backShelf = WrapperOf<MoxelEngine::Transform>(backShelf.QueryTransform());
    stored->removed = WrapperOf<MoxelEngine::Transform>(removed.QueryTransform());
    stored->route = ostrac::Array<ostrac::Ref<MoxelEngine::Transform>>::Create(3);
    stored->route[0] = stored->backShelf;
    stored->route[1] = stored->entrance;
    stored->route[2] = stored->removed;
    stored->partner = WrapperOf<storedshelves::TillFields>(partner);
    stored->misfiled = WrapperOf<MoxelEngine::GameObject>(&backShelf);

    EXPECT_TRUE(WriteSceneFile(SceneFilePath(folder, "Store"),
                               {&entrance, entrance.QueryTransform(), &tillObject, tillObject.QueryTransform(), till,
                                script, &backShelf, backShelf.QueryTransform(), partner},
                               {removed.QueryTransform()}));
    DestroyObjectWithChecks(&removed, false);
    DestroySingleObject(script);
}

int32_t TransformIDOf(const char* gameObjectName)
{
    Moxel::GameObject* gameObject = FindNamed(gameObjectName);
    return gameObject != nullptr ? gameObject->QueryTransform()->GetInstanceID() : -1;
}

// Read on the preload thread, the till's references to objects stored after
// it are as whole as those to objects before it, in single fields and in an
// array, by the time the till wakes; a reference to an object the file lacks
// and one to an object of another class read as null.
TEST_F(ContentScriptTest, ReferencesToObjectsStoredBeforeAndAfterAScriptArriveBeforeItsAwake)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        WriteStoreWithTill(folder);
        storedshelves::g_TillAwakeViews.clear();
        LogCapture log;
        LoadSceneAndWait("Store");

        MonoBehaviour* till = ScriptComponentOf("Till");
        MonoBehaviour* partner = ScriptComponentOf("Back Shelf");
        ASSERT_TRUE(till != nullptr && partner != nullptr);
        ASSERT_NE(nullptr, partner->GetInstance());
        const storedshelves::TillAwakeView* view = nullptr;
        for (const storedshelves::TillAwakeView& seen : storedshelves::g_TillAwakeViews)
        {
            if (seen.till == till->GetInstanceID())
                view = &seen;
        }
        ASSERT_NE(nullptr, view) << "the till woke";
        const int32_t entrance = TransformIDOf("Entrance");
        const int32_t backShelf = TransformIDOf("Back Shelf");
        EXPECT_EQ(entrance, view->entrance);
        EXPECT_EQ(backShelf, view->backShelf);
        EXPECT_EQ((std::vector<int32_t>{backShelf, entrance, 0}), view->route);
        EXPECT_EQ(partner->GetInstanceID(), view->partner);
        EXPECT_EQ(partner->GetInstance(), view->partnerInstance) << "the later till keeps the instance bound to it";
        EXPECT_EQ(0, view->removed);
        EXPECT_EQ(0, view->misfiled);
        const std::string misfiled = "A reference to a Transform was expected, but instance ID " +
                                     std::to_string(FindNamed("Back Shelf")->GetInstanceID()) +
                                     " is a GameObject. The reference is cleared.";
        EXPECT_EQ(1u, log.Count(misfiled));
        EXPECT_EQ(1u, log.Count("The reference is cleared.")) << "only the misfiled reference is refused";
        EXPECT_FALSE(log.Contains("Recursive Serialization is not supported"));
        StopEngine();
    });
}

// A reference read on the loading thread to an asset of another file makes
// the asset's wrapper before the asset is read; an asset removed before the
// load reads it is dropped, and the reference reads as null, never as the
// freed object.
TEST_F(ContentScriptTest, AReferenceToAnAssetRemovedBeforeTheLoadReadsItReadsAsNull)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        Moxel::GameObject& crate = CreateGameObject("Crate", "Transform", nullptr);
        const std::string path = folder + "/crates.assets";
        ASSERT_TRUE(WriteSceneFile(path, {&crate, crate.QueryTransform()}));
        PersistentManager& manager = *GetPersistentManager();
        const int32_t transformID = manager.InstanceIDForPathAndLocalID(path.c_str(), 2);

        ScriptingObjectRef reference =
            ResolveScriptReference(transformID, kTransferFileReferences | kTransferThreadSafeReferences,
                                   ostrac::ClassOf<MoxelEngine::Transform>());
        ASSERT_NE(nullptr, reference.Get()) << "the unread asset's wrapper";
        auto* transform = static_cast<MoxelEngine::Transform*>(reference.Get());
        EXPECT_FALSE(MoxelEngine::Object::EqualsNull(transform));
        manager.MakeObjectUnpersistent(transformID, 1);
        manager.LoadPendingReferences();
        EXPECT_TRUE(MoxelEngine::Object::EqualsNull(transform));
        EXPECT_EQ(nullptr, Object::IDToPointer(transformID));
        reference = nullptr;
        StopEngine();
    });
}
}  // namespace
