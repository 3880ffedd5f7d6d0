// The screen-space pictures of level play on the built "Level1": the heart
// and the balloon placed over a customer from the main camera, the skill
// flash hidden while play stands still, the stop-time overlay's 30.5
// seconds, and screen textures fitted to the screen's height.
#include <gtest/gtest.h>

#include "Managed/Engine/EngineObjects.h"
#include "Managed/Engine/GUITexture.h"
#include "Managed/Game/Customers/NPCEmotion.h"
#include "Managed/Game/Customers/NPCHeart.h"
#include "Managed/Game/Level/ResizeGUITexture.h"
#include "Managed/Game/Level/ScreenEffect.h"
#include "Managed/Game/Level/StopTimeEffect.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Managed/Game/Level/Level1Fixture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace overlaytests
{
using MoxelEngine::GameObject;
using MoxelEngine::GUITexture;
using MoxelEngine::Rect;
using MoxelEngine::Vector3;
using ostrac::Ref;

using Overlays = StartupTest;

// Pixels: the tests' expectations are whole or quarter pixels.
constexpr float kPixelTolerance = 0.01f;

Ref<GameObject> OverlayObject(const char* name) { return GameObject::Create(ostrac::String::Create(name)); }

// Gives the object its texture. The heart, emoticon, flash and fitting scripts work on the texture
// of their own object, so each case calls this before adding the script.
Ref<GUITexture> ScreenTexture(const Ref<GameObject>& object, const Rect& inset)
{
    const Ref<GUITexture> texture = object->AddComponent<GUITexture>();
    texture->set_pixelInset(inset);
    return texture;
}

// Works out where a point the given height above the customer's position falls on the screen,
// through the same main camera. Adding a texture's original inset offset to it gives the expected
// position: 0.5 units up for the heart, 3.2 for the balloon.
Vector3 HeadPoint(const Ref<GameObject>& customer, float height)
{
    const Ref<MoxelEngine::Camera> camera = level1::Find("Main Camera")->GetComponent<MoxelEngine::Camera>();
    return camera->WorldToScreenPoint(customer->transform()->position() + Vector3(0.0f, height, 0.0f));
}

// The heart follows the customer's head; a pulse grows it about its centre,
// and stopping the pulse keeps the growth's offset.
TEST_F(Overlays, TheHeartFollowsTheHeadAndThePulseLeavesItsOffset)
{
    level1::InLevel1([] {
        const Ref<GameObject> customer = OverlayObject("Customer");
        customer->transform()->set_position(Vector3(1.0f, 0.0f, 2.0f));
        const Ref<GameObject> holder = OverlayObject("Heart");
        // An x offset of -20 with a width of 40 centres the heart over the head.
        ScreenTexture(holder, Rect(-20.0f, 10.0f, 40.0f, 36.0f));
        const Ref<bookstore::NPCHeart> heart = holder->AddComponent<bookstore::NPCHeart>();
        heart->npc = customer->transform();
        level1::Frames(1);
        const Vector3 head = HeadPoint(customer, 0.5f);
        EXPECT_NEAR(head.x - 20.0f, heart->heart->pixelInset().x(), kPixelTolerance);
        EXPECT_NEAR(head.y + 10.0f, heart->heart->pixelInset().y(), kPixelTolerance);
        EXPECT_TRUE(heart->heart->enabled());

        heart->WarnHeart();
        level1::Frames(4);
        // Kept because the pulse is about to stop, and the checks after that compare against this
        // very growth.
        const float growth = heart->pAdd;
        ASSERT_GT(growth, 0.0f);
        EXPECT_NEAR(40.0f + growth, heart->heart->pixelInset().width(), kPixelTolerance);
        heart->StopWarnHeart();
        level1::Frames(1);
        EXPECT_EQ(growth, heart->pAdd);
        // Half the growth went to the left to keep the pulse centred. With a growth of 4 the heart
        // would be back to 40 wide but stay 2 pixels left of where it began.
        EXPECT_NEAR(head.x - 20.0f - growth * 0.5f, heart->heart->pixelInset().x(), kPixelTolerance);
        EXPECT_NEAR(40.0f, heart->heart->pixelInset().width(), kPixelTolerance);

        heart->HideHeart();
        level1::Frames(1);
        EXPECT_FALSE(heart->heart->enabled());
    });
}

// Keeps what a case needs to reach: the customer for the expected screen position, and the script,
// which leads on to both textures.
struct Balloon
{
    Ref<GameObject> customer;
    Ref<bookstore::NPCEmotion> emotion;
};

Balloon BalloonOverACustomer()
{
    Balloon made;
    made.customer = OverlayObject("Customer");
    const Ref<GameObject> balloon = OverlayObject("Balloon");
    const Ref<GameObject> emoticon = OverlayObject("Emoticon");
    // Both insets are centred over the head, 32 wide from -16 and 60 wide from -30, so one screen
    // point serves for checking both.
    ScreenTexture(emoticon, Rect(-16.0f, 30.0f, 32.0f, 32.0f));
    made.emotion = emoticon->AddComponent<bookstore::NPCEmotion>();
    made.emotion->balloon = ScreenTexture(balloon, Rect(-30.0f, 20.0f, 60.0f, 50.0f));
    made.emotion->npc = made.customer->transform();
    // Each slot gets a picture, so the cases can ask for an emoticon by number or by name without
    // meeting an empty one.
    for (int32_t i = 0; i < made.emotion->tex.Length(); ++i)
        made.emotion->tex[i] = MoxelEngine::Texture2D::Create(4, 4);
    // The frame lets the script start, and it is then that the emoticon is expected to be hidden.
    level1::Frames(1);
    return made;
}

TEST_F(Overlays, TheBalloonShowsOverTheHeadAndASecondEmoticonIsCutShort)
{
    level1::InLevel1([] {
        const Balloon made = BalloonOverACustomer();
        bookstore::NPCEmotion& emotion = *made.emotion;
        EXPECT_FALSE(emotion.emo->enabled()) << "hidden until an emoticon shows";
        emotion.StartCoroutine(emotion.ShowEmoticon(2));
        level1::Frames(1);
        EXPECT_TRUE(emotion.emo->enabled());
        EXPECT_TRUE(emotion.balloon->enabled());
        const Vector3 head = HeadPoint(made.customer, 3.2f);
        EXPECT_NEAR(head.x - 30.0f, emotion.balloon->pixelInset().x(), kPixelTolerance);
        EXPECT_NEAR(head.y + 20.0f, emotion.balloon->pixelInset().y(), kPixelTolerance);
        EXPECT_NEAR(head.x - 16.0f, emotion.emo->pixelInset().x(), kPixelTolerance);

        // The second emoticon starts about 2 s after the first. After 1.5 s more, the first is 3.5
        // s old and has run out, while the second has had only half its three seconds.
        level1::Frames(level1::FramesFor(2.0));
        emotion.StartCoroutine(emotion.ShowEmoticon(3));
        level1::Frames(level1::FramesFor(1.5));
        EXPECT_TRUE(emotion.hideEmo) << "the first emoticon's three seconds end the second";
        EXPECT_FALSE(emotion.emo->enabled());
    });
}

TEST_F(Overlays, NoMoodEmoticonReplacesTheComplaint)
{
    level1::InLevel1([] {
        const Balloon made = BalloonOverACustomer();
        bookstore::NPCEmotion& emotion = *made.emotion;
        // The complaint goes through the overload that takes a name, the mood below through the
        // one that takes a number.
        emotion.StartCoroutine(emotion.ShowEmoticon(ostrac::String::Create("TooLongQueue")));
        // Longer than the three seconds an emoticon stays, so the complaint has already gone when
        // the mood is asked for. The refusal therefore does not depend on the complaint still
        // being visible.
        level1::Frames(level1::FramesFor(3.5));
        EXPECT_TRUE(emotion.hideEmo);
        emotion.StartCoroutine(emotion.ShowEmoticon(1));
        level1::Frames(1);
        EXPECT_TRUE(emotion.hideEmo) << "the complaint stays the customer's last word";
        EXPECT_FALSE(emotion.emo->enabled());
    });
}

// A flash made just before a dialog pauses play is hidden meanwhile and
// shows again when play goes on.
TEST_F(Overlays, AFlashIsHiddenWhilePlayStandsStill)
{
    level1::InLevel1([] {
        const Ref<GameObject> flash = OverlayObject("Flash");
        ScreenTexture(flash, Rect(0.0f, 0.0f, 100.0f, 100.0f));
        const Ref<bookstore::ScreenEffect> effect = flash->AddComponent<bookstore::ScreenEffect>();
        level1::Frames(1);
        EXPECT_TRUE(effect->gui->enabled());
        // Frames still run at a time scale of zero, so the script can notice the standstill and
        // hide its texture.
        MoxelEngine::Time::set_timeScale(0.0f);
        level1::Frames(2);
        EXPECT_FALSE(effect->gui->enabled());
        MoxelEngine::Time::set_timeScale(1.0f);
        level1::Frames(1);
        EXPECT_TRUE(effect->gui->enabled());
        // The texture was made 100 pixels wide, so anything above that shows that the growth goes
        // on after the pause.
        EXPECT_GT(effect->gui->pixelInset().width(), 100.0f) << "it grows";
        level1::Frames(level1::FramesFor(1.2));
        EXPECT_FALSE(MoxelEngine::Object::Exists(flash.Get())) << "gone after its second";
    });
}

// The overlay outlasts the clock-stopping skill's 30 seconds by half a second.
TEST_F(Overlays, TheStopTimeOverlayDestroysItselfAfterThirtyAndAHalfSeconds)
{
    level1::InLevel1([] {
        const Ref<GameObject> overlay = OverlayObject("Stop Time");
        overlay->AddComponent<bookstore::StopTimeEffect>();
        // The two checks bracket the lifetime: at 30.3 s the overlay must still exist, and 0.4 s
        // later, at 30.7 s, it must be gone.
        level1::Frames(level1::FramesFor(30.3));
        EXPECT_TRUE(MoxelEngine::Object::Exists(overlay.Get()));
        level1::Frames(level1::FramesFor(0.4));
        EXPECT_FALSE(MoxelEngine::Object::Exists(overlay.Get()));
    });
}

TEST_F(Overlays, AScreenTextureIsFittedToTheScreensHeight)
{
    level1::InLevel1([] {
        GetScreenManager().SetScreenSize(1136.0f, 1136.0f);
        const Ref<GameObject> object = OverlayObject("Fitted");
        const Ref<GUITexture> texture = ScreenTexture(object, Rect(10.0f, 20.0f, 100.0f, 50.0f));
        object->AddComponent<bookstore::ResizeGUITexture>();
        // Read without running a frame, so the fitting has to happen while the component is being
        // added. All four values grow by the same factor of 1.775: 10 becomes 17.75 and 100
        // becomes 177.5.
        const Rect inset = texture->pixelInset();
        EXPECT_NEAR(17.75f, inset.x(), kPixelTolerance);
        EXPECT_NEAR(35.5f, inset.y(), kPixelTolerance);
        EXPECT_NEAR(177.5f, inset.width(), kPixelTolerance);
        EXPECT_NEAR(88.75f, inset.height(), kPixelTolerance);
        // The screen manager is not made by this case, so the usual size is put back before the
        // level is left.
        GetScreenManager().SetScreenSize(level1::kScreenWidth, level1::kScreenHeight);
    });
}
}  // namespace overlaytests
