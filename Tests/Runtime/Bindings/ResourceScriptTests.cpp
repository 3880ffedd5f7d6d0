// Resources, text assets, sprites and the assembly stub as script code sees
// them: loading by path from the resource table in any letter case, never
// outside it; component entries; the text and bytes of a text asset; a
// sprite's rectangles, padding and minimum size.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AssetScriptTest.h"
#include "Managed/Engine/DataUtility.h"
#include "Managed/Engine/MoxelException.h"
#include "Managed/Engine/ResourceRequest.h"
#include "Managed/Engine/Resources.h"
#include "Managed/Engine/Security.h"
#include "Managed/Engine/TextAsset.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Runtime/AssetBundles/AsyncOperation.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Textures/Sprite.h"

using namespace ostrac::literals;
using ostrac::Ref;
using MoxelEngine::Vector2;
using MoxelEngine::Vector4;
using ScriptTextAsset = MoxelEngine::TextAsset;
using ScriptSprite = MoxelEngine::Sprite;
using MoxelEngine::Resources;
using MoxelEngine::Sprites::DataUtility;

namespace
{
// The fixture's constructor fills this place in the manager context and its destructor empties it;
// both must use the same one.
constexpr int kResourceManagerSlot = 12;
constexpr char kWelcomeText[] = "Welcome to the bookstore!";

// Each argument is evaluated once, into e and a, so a getter passed in is called a single time. An
// argument must not itself use variables with those names, as the locals would hide them. The loop
// that runs once makes the macro a single statement.
#define EXPECT_VECTOR4_EQ(expected, actual)    \
    do                                         \
    {                                          \
        const Vector4 e = (expected);          \
        const Vector4 a = (actual);            \
        EXPECT_FLOAT_EQ(e.x, a.x);             \
        EXPECT_FLOAT_EQ(e.y, a.y);             \
        EXPECT_FLOAT_EQ(e.z, a.z);             \
        EXPECT_FLOAT_EQ(e.w, a.w);             \
    } while (false)

// The fixture puts its own resource manager in place with one entry, "texts/welcome". Tests add
// further entries through AddEntry and read them back through the script side's Resources::Load.
class ResourceScripts : public AssetScriptTest
{
protected:
    ResourceScripts()
    {
        m_Manager = &Produce<ResourceManager>("");
        // The manager has to exist before AddEntry runs, because that writes directly into its
        // table.
        SetManagerPtrInContext(kResourceManagerSlot, m_Manager);
        m_Welcome = &Produce<TextAsset>("welcome");
        m_Welcome->SetText(kWelcomeText);
        AddEntry("texts/welcome", *m_Welcome);
    }

    ~ResourceScripts() override
    {
        // This runs before the base class's destructor, so the context no longer points at the
        // manager once the base begins its own cleanup.
        SetManagerPtrInContext(kResourceManagerSlot, nullptr);
    }

    void AddEntry(const char* path, Object& object)
    {
        // The key is stored just as it is given, and the tests give it in lower case. The entry
        // refers to the object by instance ID and does not hold the object itself.
        m_Manager->m_Container.emplace(CoreString(path), PPtr<Object>(object.GetInstanceID()));
    }

    // Gives the script wrapper of a native object. T has to be the script class that matches the
    // native's class.
    template <class T>
    static Ref<T> Script(Object& native)
    {
        return ostrac::CastTo<T>(GetScriptingWrapper(&native));
    }

    ResourceManager* m_Manager = nullptr;
    TextAsset* m_Welcome = nullptr;
    std::vector<int32_t> m_Natives;
};

TEST_F(ResourceScripts, LoadFindsTheAssetInAnyLetterCase)
{
    // The table holds only the lower case key. Comparing instance IDs shows that each spelling
    // leads to the same asset and not to a copy.
    for (const char* path : {"texts/welcome", "Texts/Welcome", "TEXTS/WELCOME"})
    {
        Ref<MoxelEngine::Object> loaded = Resources::Load(ostrac::String::Create(path).Get());
        ASSERT_TRUE(loaded) << path;
        EXPECT_EQ(m_Welcome->GetInstanceID(), loaded->GetInstanceID()) << path;
    }
}

// The path only names a table entry: whatever it says about files leads
// nowhere when the table has no such key.
TEST_F(ResourceScripts, PathsIndexTheTableAndNeverTheFileSystem)
{
    // Several of these would name the entry if dots were resolved, slashes trimmed or backslashes
    // converted. None of that happens: apart from letter case, the text has to equal the key.
    for (const char* path : {"../texts/welcome", "/texts/welcome", "/etc/passwd", "texts/../texts/welcome",
                             "texts/welcome/", "", "texts\\welcome"})
    {
        EXPECT_FALSE(Resources::Load(ostrac::String::Create(path).Get())) << path;
    }
    // A null path finds nothing and does not raise.
    EXPECT_FALSE(Resources::Load(nullptr));
}

TEST_F(ResourceScripts, TheTypeChoosesAmongEntriesAndComponents)
{
    Ref<MoxelEngine::GameObject> crate = Create("Crate");
    // The entry is a game object. Asked for a Transform, the load returns that component of it;
    // asked for a GameObject, it returns the object itself. A type that neither the entry nor its
    // components have gives null, although the path exists.
    AddEntry("props/crate", *NativeOf<Moxel::GameObject>(crate.Get()));
    Ref<MoxelEngine::Object> transform =
        Resources::Load("Props/Crate"_str.Get(), ostrac::TypeOf<MoxelEngine::Transform>());
    ASSERT_TRUE(transform);
    EXPECT_EQ(crate->transform().Get(), transform.Get());
    EXPECT_EQ(crate.Get(), Resources::Load("props/crate"_str.Get(), ostrac::TypeOf<MoxelEngine::GameObject>()).Get());
    EXPECT_FALSE(Resources::Load("props/crate"_str.Get(), ostrac::TypeOf<ScriptTextAsset>()));
    EXPECT_FALSE(Resources::Load("texts/welcome"_str.Get(), ostrac::TypeOf<ScriptSprite>()));
    // A null type is an error, unlike a null path, and raises even though the entry exists.
    EXPECT_EQ((RaisedException{"System.NullReferenceException", "(null)"}),
              RaisedBy([] { Resources::Load("texts/welcome"_str.Get(), nullptr); }));
}

TEST_F(ResourceScripts, ARequestLoadsOnEveryAskAndGivesTheSameAsset)
{
    Ref<MoxelEngine::ResourceRequest> request = ostrac::New<MoxelEngine::ResourceRequest>();
    // Path and type are filled in by hand, so no loading operation stands behind the request and
    // asset() has to look the entry up itself. Both reads end at the same script object.
    request->m_Path = "TEXTS/welcome"_str;
    request->m_Type = ostrac::TypeOf<ScriptTextAsset>();
    Ref<MoxelEngine::Object> first = request->asset();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), request->asset().Get());
}

// An operation that is complete from the start, so the test can count references without any
// loading.
class FinishedOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

// The managed object holds one reference; its finalizer drops exactly that
// one, and an object that never held an operation drops nothing.
TEST_F(ResourceScripts, TheOperationObjectsFinalizerReleasesItsReference)
{
    auto* operation = new FinishedOperation;
    // The new operation has one reference, which belongs to the test, and this adds the second for
    // the managed object. After the finalizer the count must be back to 1.
    operation->Retain();
    // Nothing keeps either managed object, so both are ready for finalizing. The second never gets
    // an operation and its pointer stays null.
    ostrac::New<MoxelEngine::ResourceRequest>()->m_Ptr = operation;
    ostrac::New<MoxelEngine::AsyncOperation>();
    // Finalizers do not run when the references go away, so they are run here, before the count is
    // read.
    ostrac::RunPendingFinalizers();
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_FALSE(m_Log.Contains("GetRef"));
    // Gives up the test's own reference, the last one.
    operation->Release();
}

TEST_F(ResourceScripts, FindObjectsOfTypeAllIncludesLoadedAssets)
{
    Ref<ostrac::ArrayBase> all = Resources::FindObjectsOfTypeAll(ostrac::TypeOf<ScriptTextAsset>());
    ASSERT_TRUE(all);
    bool found = false;
    // Other text assets may be in the result and their order is not fixed, so the whole array is
    // searched for the wrapper of the welcome text.
    for (int32_t i = 0; i < all->GetLength(); ++i)
        found = found || all->GetReference(i) == GetScriptingWrapper(m_Welcome).Get();
    EXPECT_TRUE(found);
}

TEST_F(ResourceScripts, TextStopsAtAZeroByteWhileBytesKeepEverything)
{
    TextAsset& table = Produce<TextAsset>("table");
    // Six bytes with a zero in fifth place. The length is passed along because a plain C string
    // would end there. The text then has the four characters before the zero, while the byte array
    // has all six.
    const char stored[] = {'<', 'a', '/', '>', '\0', 'x'};
    table.SetText(TextAsset::ScriptString(stored, sizeof(stored)));
    Ref<ScriptTextAsset> script = Script<ScriptTextAsset>(table);

    EXPECT_STREQ("<a/>", ostrac::StringToUtf8(script->text().Get()).c_str());
    EXPECT_STREQ(ostrac::StringToUtf8(script->text().Get()).c_str(), ostrac::StringToUtf8(script->ToString().Get()).c_str());
    Ref<ostrac::ArrayBase> bytes = script->bytes();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(static_cast<int32_t>(sizeof(stored)), bytes->GetLength());
    EXPECT_EQ(0, std::memcmp(stored, bytes->GetElements(), sizeof(stored)));

    // An asset without text gives an array of length 0, not null, so a script can read its length
    // without a check.
    TextAsset& empty = Produce<TextAsset>("empty");
    Ref<ostrac::ArrayBase> none = Script<ScriptTextAsset>(empty)->bytes();
    ASSERT_TRUE(none);
    EXPECT_EQ(0, none->GetLength());
}

TEST_F(ResourceScripts, SecurityLoadsNoAssembly)
{
    // Real bytes and a null array get the same answer: no assembly.
    Ref<ostrac::ArrayBase> welcomeBytes = Script<ScriptTextAsset>(*m_Welcome)->bytes();
    EXPECT_FALSE(MoxelEngine::Security::LoadAndVerifyAssembly(welcomeBytes.Get()));
    EXPECT_FALSE(MoxelEngine::Security::LoadAndVerifyAssembly(nullptr));
}

// A 40 x 30 sprite whose kept pixels (30 x 20) start 4 right and 6 up in
// its rectangle, packed at (100, 50) of a 200 x 100 texture.
struct SpriteCase
{
    const char* name;
    // Border widths in pixels, in the order left, bottom, right, top.
    Vector4 border;
    bool withTexture;
    // Both UV fields hold minimum x, minimum y, maximum x and maximum y as fractions of the
    // texture.
    Vector4 innerUV;
    Vector4 outerUV;
};

// The outer rectangle runs from 100/200 = 0.5 and 50/100 = 0.5 to 130/200 = 0.65 and 70/100 = 0.7.
// The inner one moves in by the part of the border beyond the padding: 0.5 + 6/200 = 0.53 on the
// left, 0.65 - 14/200 = 0.58 on the right and 0.7 - 11/100 = 0.59 at the top. Without a texture
// there is no size to divide by, and both are the full 0 to 1.
const SpriteCase kSpriteCases[] = {
    {"no border", {0, 0, 0, 0}, true, {0.5f, 0.5f, 0.65f, 0.7f}, {0.5f, 0.5f, 0.65f, 0.7f}},
    // Left 10 - padding 4 = 6 in; bottom 5 < padding 6 stays out; right 20 -
    // padding 6 = 14 in; top 15 - padding 4 = 11 in.
    {"border past the padding", {10, 5, 20, 15}, true, {0.53f, 0.5f, 0.58f, 0.59f}, {0.5f, 0.5f, 0.65f, 0.7f}},
    {"no texture", {10, 5, 20, 15}, false, {0, 0, 1, 1}, {0, 0, 1, 1}},
};

TEST_F(ResourceScripts, SpriteTextureRectanglesPaddingAndMinimumSize)
{
    Texture2D& texture = Produce<Texture2D>("atlas");
    texture.SetDimensions(200, 100);
    for (const SpriteCase& test : kSpriteCases)
    {
        Sprite& sprite = Produce<Sprite>(test.name);
        sprite.SetRect(Rectf{0.0f, 0.0f, 40.0f, 30.0f});
        sprite.SetBorder(Vector4f(test.border.x, test.border.y, test.border.z, test.border.w));
        SpriteRenderData renderData;
        // An instance ID of 0 stands for no texture.
        renderData.m_Texture.SetInstanceID(test.withTexture ? texture.GetInstanceID() : 0);
        renderData.m_TextureRect = Rectf{100.0f, 50.0f, 30.0f, 20.0f};
        renderData.m_TextureRectOffset = Vector2f(4.0f, 6.0f);
        sprite.SetRenderData(renderData);
        Ref<ScriptSprite> script = Script<ScriptSprite>(sprite);
        SCOPED_TRACE(test.name);

        EXPECT_VECTOR4_EQ(test.innerUV, DataUtility::GetInnerUV(script.Get()));
        EXPECT_VECTOR4_EQ(test.outerUV, DataUtility::GetOuterUV(script.Get()));
        // Left 4 and bottom 6 are the offset. Right is 40 - 4 - 30 = 6 and top is 30 - 6 - 20 = 4.
        // The texture plays no part, so the same padding holds for all cases.
        EXPECT_VECTOR4_EQ(Vector4(4.0f, 6.0f, 6.0f, 4.0f), DataUtility::GetPadding(script.Get()));
        const Vector2 minSize = DataUtility::GetMinSize(script.Get());
        EXPECT_EQ(test.border.x + test.border.z, minSize.x);
        EXPECT_EQ(test.border.y + test.border.w, minSize.y);
        EXPECT_EQ(test.withTexture, static_cast<bool>(script->texture()));
    }
}

TEST_F(ResourceScripts, TheMinimumSizeIsTheBordersSums)
{
    Sprite& sprite = Produce<Sprite>("framed");
    sprite.SetBorder(Vector4f(10.0f, 5.0f, 20.0f, 15.0f));
    // Width is left plus right, 10 + 20 = 30, and height is bottom plus top, 5 + 15 = 20. No
    // rectangle or render data is set, so the borders alone decide.
    const Vector2 minSize = DataUtility::GetMinSize(Script<ScriptSprite>(sprite).Get());
    EXPECT_EQ(30.0f, minSize.x);
    EXPECT_EQ(20.0f, minSize.y);
    EXPECT_EQ(kNullReference, RaisedBy([] { DataUtility::GetMinSize(nullptr); }));
}

TEST_F(ResourceScripts, SpriteGettersAndTheTightlyPackedTextureRect)
{
    Sprite& sprite = Produce<Sprite>("badge");
    sprite.SetRect(Rectf{2.0f, 3.0f, 64.0f, 32.0f});
    sprite.SetPixelsToUnits(32.0f);
    sprite.SetBorder(Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    SpriteRenderData renderData;
    // The texture rectangle differs from the sprite's own in its position, so y = 16 against y = 3
    // shows which of the two a getter reads.
    renderData.m_TextureRect = Rectf{8.0f, 16.0f, 64.0f, 32.0f};
    sprite.SetRenderData(renderData);
    Ref<ScriptSprite> script = Script<ScriptSprite>(sprite);

    EXPECT_EQ(64.0f, script->rect().width());
    EXPECT_EQ(3.0f, script->rect().y());
    EXPECT_EQ(32.0f, script->pixelsPerUnit());
    EXPECT_VECTOR4_EQ(Vector4(1.0f, 2.0f, 3.0f, 4.0f), script->border());
    EXPECT_EQ(16.0f, script->textureRect().y());

    // The local data is changed and then set on the sprite again. With tight packing the texture
    // rectangle getter raises, where it returned a value just before.
    renderData.m_SettingsRaw = SpriteRenderData::kPackingModeTight;
    sprite.SetRenderData(renderData);
    EXPECT_EQ((RaisedException{"MoxelEngine.MoxelException", "Sprite is not rectangle-packed. TextureRect is invalid."}),
              RaisedBy([&] { script->textureRect(); }));
}
}  // namespace
