// The emoticon balloon's pictures, its timed showings and its end.
#include "Managed/Game/Customers/NPCEmotion.h"

#include <string>

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Time.h"
#include "Managed/Game/Customers/NPCControl.h"
#include "Managed/Game/Customers/NPCHeart.h"

namespace bookstore
{
namespace
{
// Draws an emoticon and its balloon as two screen textures over a customer and times how long they
// show. Start has to run first: it fetches the emoticon texture, records both authored insets and
// detaches both transforms. LateUpdate then places the pair from the stored insets and turns
// hideEmo into their enabled state. The showing coroutines choose a picture and leave the timing
// to ShowForAWhile, which clears hideEmo, waits and sets it again.
constexpr float kEmoticonSeconds = 3.0f;

// A null id matches nothing, so the caller then keeps the picture it has.
bool IsId(const Ref<String>& id, const char* text) { return id && ostrac::Utf8(id) == text; }
}  // namespace

void NPCEmotion::Start()
{
    emo = GetComponent<GUITexture>();
    if (const Ref<GameObject> camera = GameObject::Find(String::Create("Main Camera")))
        cam = camera->GetComponent<Camera>();
    if (const Ref<GameObject> hud = GameObject::Find(String::Create("UI_Game_Root")))
        guiGameControl = hud->GetComponent<GuiGameControl>();
    // Kept as offsets from the customer's screen point. LateUpdate adds them to a fresh point each
    // frame, so movement does not pile up in the inset.
    if (emo)
        originCenter = Vector2(emo->pixelInset().x(), emo->pixelInset().y());
    if (balloon)
        originBalloon = Vector2(balloon->pixelInset().x(), balloon->pixelInset().y());
    emoTrans = transform();
    balloonTrans = balloon ? balloon->transform() : nullptr;
    // From here on neither object follows the customer's transform; npc is what links them to its
    // place.
    emoTrans->set_parent(nullptr);
    if (balloonTrans)
        balloonTrans->set_parent(nullptr);
    ratio = NPCHeart::ScreenRatio();
    if (emo)
        emo->set_enabled(false);
    if (balloon)
        balloon->set_enabled(false);
}

void NPCEmotion::LateUpdate()
{
    if (!emo)
        return;
    constexpr float kBobSpeed = 10.0f;
    constexpr float kBobHeight = 10.0f;
    const Vector3 overHead(0.0f, 3.2f, 0.0f);
    // The emoticon is drawn in front of its balloon.
    emoTrans->set_position(Vector3(0.0f, 0.0f, 10.0f));
    if (balloonTrans)
        balloonTrans->set_position(Vector3(0.0f, 0.0f, 5.0f));
    if (cam && npc)
    {
        const Vector3 point = cam->WorldToScreenPoint(npc->position() + overHead);
        Rect inset = emo->pixelInset();
        inset.set_x(point.x + originCenter.x);
        // The bob is added to the emoticon and not to the balloon. At ratio 1 it climbs 10 pixels
        // in one second and sinks in the next; at ratio 2 it climbs 20 pixels in two, at the same
        // speed.
        inset.set_y(point.y + originCenter.y + Mathf::PingPong(Time::time() * kBobSpeed, ratio * kBobHeight));
        emo->set_pixelInset(inset);
        if (balloon)
        {
            Rect balloonInset = balloon->pixelInset();
            balloonInset.set_x(point.x + originBalloon.x);
            balloonInset.set_y(point.y + originBalloon.y);
            balloon->set_pixelInset(balloonInset);
        }
    }
    // hideEmo wins over the check for play and curtains below, so a hidden bubble stays hidden
    // when play resumes.
    if (hideEmo)
    {
        if (emo->enabled())
            SetShown(false);
        return;
    }
    SetShown(NPCHeart::OverlaysShown(guiGameControl));
}

void NPCEmotion::SetShown(bool shown)
{
    emo->set_enabled(shown);
    if (balloon)
        balloon->set_enabled(shown);
}

ostrac::Enumerator NPCEmotion::ShowEmoticon(int32_t level)
{
    // Keeps the complaint in place: IDontWannaBuyAnymore sets the mood to 0, and the ChangeHeart
    // after it would otherwise put the level 0 emoticon over it.
    if (dontChangeEmo)
        co_return;
    // A level outside the array is logged, and the timed showing still runs with the picture
    // already set.
    if (tex && level >= 0 && level < tex.Length())
        SetPicture(tex[level]);
    else
        Debug::LogError(("NPCEmotion: no emoticon for heart level " + std::to_string(level)).c_str());
    co_yield StartCoroutine(ShowForAWhile());
    const Ref<NPCControl> customer = npc ? npc->GetComponent<NPCControl>() : nullptr;
    // Asked after the wait, since the delivery man may have turned to leave in the meantime; at
    // level 0 his icon is not brought back either.
    if (level > 0 && customer && customer->npcType == NPCType::Delivery &&
        customer->npcState != StateBehaviour::WalkOut)
        ShowDisturbEmotion();
}

ostrac::Enumerator NPCEmotion::ShowEmoticon(Ref<String> id)
{
    if (IsId(id, "TooLongQueue"))
    {
        SetPicture(badMood);
        dontChangeEmo = true;
    }
    else if (IsId(id, "SoSorry"))
    {
        SetPicture(sorryEmo);
    }
    co_yield StartCoroutine(ShowForAWhile());
}

ostrac::Enumerator NPCEmotion::ShowForAWhile()
{
    hideEmo = false;
    co_yield WaitForSeconds::Create(kEmoticonSeconds);
    hideEmo = true;
}

// Starts no timer: the picture stays up until HideDisturbEmotion or the end of a timed showing
// sets hideEmo.
void NPCEmotion::ShowDisturbEmotion()
{
    SetPicture(disturbEmo);
    hideEmo = false;
}

void NPCEmotion::DisableEmotion()
{
    // emoTrans is this component's own transform, so this script goes with the emoticon's object.
    // Both transforms are null before Start, and then nothing is destroyed.
    if (emoTrans)
        Object::Destroy(emoTrans->gameObject());
    if (balloonTrans)
        Object::Destroy(balloonTrans->gameObject());
}

void NPCEmotion::SetPicture(const Ref<Texture>& picture)
{
    if (emo)
        emo->set_texture(picture.Get());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::NPCEmotion, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(npc, tex, disturbEmo, sorryEmo, badMood, balloon, emo, cam, balloonTrans, emoTrans, originCenter,
                  originBalloon, ratio, guiGameControl, hideEmo, dontChangeEmo);
}
