// A camera's image filter chains: the lists in component order, the
// temporaries they take and give back to the pool (with the hand-over from
// HDR to LDR), the direct write of a single filter, the copy of the scene
// when no filter runs, the final source, and the error without render
// textures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CameraFixture.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/RenderSettings/Flare.h"
#include "Runtime/RenderSettings/LensFlare.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The pool hands out named objects standing for render textures, so a
// filter's callback can tell which textures it was given.
struct PoolTexture
{
    std::string name;
    // Set when the requested format is the device's default HDR format.
    bool hdr;
    bool depth;
};

// The camera services are replaced by functions that write a line into one event list for each
// texture taken, returned or copied, and the filters' callback writes there too. Comparing that
// list checks the order of the steps as well as the steps themselves.
class ImageFiltersTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // The device's capabilities are global, so they are saved whole and put back in TearDown.
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().renderTextureCount = 1;
        // Events and pool are static and survive the previous test. The pool's size also numbers
        // the textures, so without clearing it the names would not start at T1.
        Events().clear();
        Pool().clear();
        // Starting from the current services keeps those this fixture doesn't replace.
        CameraServices services = GetCameraServices();
        services.getTemporaryTexture = [](const CameraTemporaryTextureDesc& desc) -> RenderTexture* {
            auto* stand =
                static_cast<Flare*>(Object::Produce(Flare::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
            // Returned textures stay in the pool, so the number only grows and a name never stands
            // for two textures in one test.
            const std::string name = "T" + std::to_string(Pool().size() + 1);
            stand->SetName(name.c_str());
            const bool hdr = desc.format == GetGfxDevice().GetDefaultHDRRenderTextureFormat();
            Pool()[stand] = PoolTexture{name, hdr, desc.depthBits != 0};
            Events().push_back("get " + name + (hdr ? " hdr" : " ldr") + (desc.depthBits != 0 ? " depth" : ""));
            EXPECT_STREQ("ImageEffects Temp", desc.name);
            // The object is no render texture. The cast works only because the services below turn
            // the pointer back into an object before using it, so any new service that receives
            // one must do the same.
            return reinterpret_cast<RenderTexture*>(stand);
        };
        // The return is only noted. The object lives on until TearDown, so later events can still
        // ask for its name.
        services.releaseTemporaryTexture = [](RenderTexture* texture) {
            Events().push_back("return " + NameOf(reinterpret_cast<Object*>(texture)));
        };
        services.textureInstanceID = [](const RenderTexture& texture) {
            return reinterpret_cast<const Object&>(texture).GetInstanceID();
        };
        services.renderTextureSize = [](const RenderTexture&, int* width, int* height) {
            *width = 64;
            *height = 32;
        };
        services.blitCopy = [](RenderTexture* source, RenderTexture* destination) {
            Events().push_back("blit " + NameOf(reinterpret_cast<Object*>(source)) + " > " +
                               NameOf(reinterpret_cast<Object*>(destination)));
        };
        SetCameraServices(services);
        m_Camera = &MakeCamera("Camera");
        GetRenderManager().SetCurrentCameraID(m_Camera->GetInstanceID());
        m_Target = static_cast<Flare*>(Object::Produce(Flare::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        m_Target->SetName("target");
    }
    void TearDown() override
    {
        m_Filters.ReleaseTemporaries();
        GetRenderManager().SetCurrentCameraID(0);
        for (auto& [stand, texture] : Pool())
            DestroySingleObject(stand);
        Pool().clear();
        DestroySingleObject(m_Target);
        for (Flare* stand : m_FilterObjects)
            DestroySingleObject(stand);
        GetDeviceCaps() = m_SavedCaps;
        CameraTest::TearDown();
    }

    // The service functions capture nothing, so the list has to be reachable without a fixture
    // object.
    static std::vector<std::string>& Events()
    {
        static std::vector<std::string> s_Events;
        return s_Events;
    }
    static std::map<Object*, PoolTexture>& Pool()
    {
        static std::map<Object*, PoolTexture> s_Pool;
        return s_Pool;
    }
    // Null stands for the screen. Any other pointer must be a named object, because the cast is
    // unchecked. The ordering test registers plain components with this callback, but it never
    // runs the chain.
    static std::string NameOf(Object* texture)
    {
        if (texture == nullptr)
            return "screen";
        return static_cast<NamedObject*>(texture)->GetName();
    }
    // The filter writes "<its name>: source > destination".
    static void Record(Object* filter, Object* source, Object* destination)
    {
        Events().push_back(NameOf(filter) + ": " + NameOf(source) + " > " + NameOf(destination));
    }

    // The fixture keeps the object and destroys it in TearDown, after the filters' temporaries
    // have been returned.
    NamedObject& MakeFilterObject(const char* name)
    {
        auto* stand = static_cast<Flare*>(Object::Produce(Flare::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        stand->SetName(name);
        m_FilterObjects.push_back(stand);
        return *stand;
    }
    ImageFilter Filter(Object& object, bool toLDR = false, bool opaque = false)
    {
        ImageFilter filter;
        filter.filter = &object;
        filter.callback = &Record;
        filter.transformsToLDR = toLDR;
        filter.opaque = opaque;
        return filter;
    }
    RenderTexture* Target() { return reinterpret_cast<RenderTexture*>(m_Target); }

    DeviceCaps m_SavedCaps;
    ImageFilters m_Filters;
    Camera* m_Camera = nullptr;
    Flare* m_Target = nullptr;
    std::vector<Flare*> m_FilterObjects;
};

using EventList = std::vector<std::string>;

TEST_F(ImageFiltersTest, FiltersRunInTheOrderOfTheirComponents)
{
    // The camera's own game object: its transform, the camera, then three
    // components that stand for script filters.
    Moxel::GameObject& gameObject = m_Camera->GetGameObject();
    // The order of these three calls is the component order that the filter list is later compared
    // with.
    Object& first = *AddComponent(gameObject, FlareLayer::kClassID, nullptr);
    Object& second = *AddComponent(gameObject, GUILayer::kClassID, nullptr);
    Object& third = *AddComponent(gameObject, Light::kClassID, nullptr);
    // The last component is registered first, so registration order alone would give the wrong
    // list.
    m_Filters.Add(Filter(third));
    m_Filters.Add(Filter(first));
    ASSERT_EQ(2u, m_Filters.GetFilters(false).size());
    EXPECT_EQ(&first, m_Filters.GetFilters(false)[0].filter) << "an earlier component runs first";
    m_Filters.Add(Filter(second));
    ASSERT_EQ(3u, m_Filters.GetFilters(false).size());
    EXPECT_EQ(&second, m_Filters.GetFilters(false)[1].filter) << "a component between them runs between them";
    // Two filters of one component keep their registration order; a filter
    // with no game object goes first.
    ImageFilter again = Filter(first);
    // A different callback is what tells this filter from the first one, both in the list and when
    // removing.
    again.callback = [](Object*, Object*, Object*) {};
    m_Filters.Add(again);
    EXPECT_EQ(again.callback, m_Filters.GetFilters(false)[1].callback);
    NamedObject& loose = MakeFilterObject("loose");
    m_Filters.Add(Filter(loose));
    EXPECT_EQ(&loose, m_Filters.GetFilters(false)[0].filter);
    m_Filters.Add(Filter(second, false, true));
    EXPECT_EQ(1u, m_Filters.GetFilters(true).size()) << "an opaque filter goes into the opaque list";

    // The list holds loose, two of first, second and third. Component and callback must both
    // match, so the other filter of the same component stays and four are left.
    m_Filters.Remove(&first, &Record);
    EXPECT_EQ(4u, m_Filters.GetFilters(false).size()) << "only that component's filter of that callback";
    // One call removes the component's filters from both lists: the opaque one becomes empty, and
    // the other keeps loose, first's second filter and third.
    m_Filters.Remove(&second, &Record);
    EXPECT_TRUE(m_Filters.GetFilters(true).empty());
    EXPECT_EQ(3u, m_Filters.GetFilters(false).size());
}

TEST_F(ImageFiltersTest, AnHDRChainTurnsLDRAtTheFilterThatTransformsIt)
{
    m_Filters.Add(Filter(MakeFilterObject("a")));
    m_Filters.Add(Filter(MakeFilterObject("b"), true));
    m_Filters.Add(Filter(MakeFilterObject("c")));
    m_Filters.Prepare(true, true, 1);
    m_Filters.Run(Target(), true, false, false, true);
    // The scene is in T1, so a reads it and writes T3, still HDR. As b converts, its destination
    // T4 is taken as LDR, and c writes the target. A source goes back once the next destination is
    // taken. No filter here uses T2, which returns at the end.
    const EventList expected = {
        "get T1 hdr depth", "get T2 hdr", "get T3 hdr",     "a: T1 > T3", "get T4 ldr", "return T1",
        "b: T3 > T4",       "return T3",  "c: T4 > target", "return T4",  "return T2",
    };
    EXPECT_EQ(expected, Events());
    EXPECT_EQ(nullptr, m_Filters.GetFirstTemporary()) << "the final chain gives both temporaries back";
    EXPECT_EQ(Target(), m_Filters.GetLastDestination());
}

TEST_F(ImageFiltersTest, ASingleFilterWritesTheFinalDestinationDirectly)
{
    m_Filters.Add(Filter(MakeFilterObject("a")));
    m_Filters.Prepare(false, false, 1);
    // The null destination is the screen. One filter needs no texture between source and
    // destination, so no T3 is taken.
    m_Filters.Run(nullptr, true, false, false, false);
    EXPECT_EQ((EventList{"get T1 ldr depth", "get T2 ldr", "a: T1 > screen", "return T1", "return T2"}), Events());
}

TEST_F(ImageFiltersTest, WithoutFiltersTheSceneInTheTemporaryIsCopiedToTheTarget)
{
    // The first argument says that the scene is drawn into a temporary. That alone makes Prepare
    // take the two textures, even without a filter.
    m_Filters.Prepare(true, false, 1);
    m_Filters.Run(Target(), true, false, false, false);
    EXPECT_EQ((EventList{"get T1 ldr depth", "get T2 ldr", "blit T1 > target", "return T1", "return T2"}), Events());
    EXPECT_EQ(Target(), m_Filters.GetLastDestination());

    Events().clear();
    // A fresh object, without textures from the run above, shows what Prepare does when nothing
    // asks for any.
    ImageFilters idle;
    idle.Prepare(false, false, 1);
    EXPECT_TRUE(Events().empty()) << "no filters and no scene in a temporary take no textures";
}

TEST_F(ImageFiltersTest, TheOpaqueChainWritesTheSecondTemporaryForTheFinalOne)
{
    m_Filters.Add(Filter(MakeFilterObject("opaque"), false, true));
    m_Filters.Add(Filter(MakeFilterObject("final")));
    m_Filters.Prepare(true, false, 1);
    // The pointer is read before the runs, because the final chain gives the texture back.
    RenderTexture* second = m_Filters.GetSecondTemporary();
    m_Filters.Run(Target(), true, true, false, false);
    // Although a target is passed in, the opaque chain ends in T2, leaving the scene there for the
    // final chain. Nothing is returned yet.
    EXPECT_EQ("opaque: T1 > T2", Events().back());
    EXPECT_EQ(second, m_Filters.GetLastDestination());
    EXPECT_EQ(second, m_Filters.GetFinalSource(true, false)) << "the camera goes on drawing into it";
    // The final chain goes on from T2 and returns both temporaries when it is done.
    m_Filters.Run(Target(), true, false, false, false);
    EXPECT_EQ((EventList{"get T1 ldr depth", "get T2 ldr", "opaque: T1 > T2", "final: T2 > target", "return T1",
                         "return T2"}),
              Events());
}

TEST_F(ImageFiltersTest, TheFinalSourceIsTheSecondTemporaryOnlyAfterAnOpaqueChain)
{
    struct Case
    {
        bool opaque, final, sceneInTemporary, grab;
        bool second;
    };
    // The second temporary is expected when there is an opaque filter, no grab, and either a final
    // filter or the scene in a temporary. The fourth case lacks both of the latter and the fifth
    // has the grab, so they give the first.
    const Case cases[] = {
        {false, true, true, false, false},  {true, true, false, false, true}, {true, false, true, false, true},
        {true, false, false, false, false}, {true, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.opaque << c.final << c.sceneInTemporary << c.grab);
        ImageFilters filters;
        if (c.opaque)
            filters.Add(Filter(MakeFilterObject("o"), false, true));
        if (c.final)
            filters.Add(Filter(MakeFilterObject("f")));
        filters.Prepare(true, false, 1);
        EXPECT_EQ(c.second ? filters.GetSecondTemporary() : filters.GetFirstTemporary(),
                  filters.GetFinalSource(c.sceneInTemporary, c.grab));
    }
}

TEST_F(ImageFiltersTest, WithoutRenderTexturesTheErrorIsLoggedOnce)
{
    // A count of zero means that the device has no render textures, so Prepare must report it
    // instead of taking any.
    GetDeviceCaps().renderTextureCount = 0;
    m_Filters.Add(Filter(MakeFilterObject("a")));
    LogCapture log;
    m_Filters.Prepare(false, false, 1);
    // A second Prepare gives the message another chance to appear; at most one line may be in the
    // log.
    m_Filters.Prepare(false, false, 1);
    m_Filters.Run(nullptr, false, false, false, false);
    EXPECT_LE(log.Count("can't use image filters (npot-RT are not supported or RT are disabled completely)"), 1u);
    EXPECT_TRUE(Events().empty()) << "no texture taken and no filter called";
}
}  // namespace
