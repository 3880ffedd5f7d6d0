// The mood heart's picture, pulse, hidden flag and place on screen.
#include "Managed/Game/Customers/NPCHeart.h"

#include <string>

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Screen.h"
#include "Managed/Engine/Time.h"

namespace bookstore
{
// Places a mood heart over its customer each frame and makes it pulse when a drop is near;
// ScreenRatio and OverlaysShown also serve NPCEmotion. Start records the authored inset, from
// which LateUpdate works out place and size, while WarnHeart and StopWarnHeart turn the pulse on
// and off. ScreenRatio fits the pulse to the screen: a height of 1280 gives 2, so the heart grows
// by up to 16 pixels instead of 8.
float NPCHeart::ScreenRatio()
{
    // The customers' insets are authored for a screen 640 pixels high.
    constexpr float authoredScreenHeight = 640.0f;
    return static_cast<float>(Screen::height()) / authoredScreenHeight;
}

void NPCHeart::Start()
{
    heart = GetComponent<GUITexture>();
    if (const Ref<GameObject> camera = GameObject::Find(String::Create("Main Camera")))
        cam = camera->GetComponent<Camera>();
    if (const Ref<GameObject> hud = GameObject::Find(String::Create("UI_Game_Root")))
        guiGameControl = hud->GetComponent<GuiGameControl>();
    if (heart)
    {
        const Rect inset = heart->pixelInset();
        originCenter = Vector2(inset.x(), inset.y());
        originSize = Vector2(inset.width(), inset.height());
    }
    heartTrans = transform();
    ratio = ScreenRatio();
}

bool NPCHeart::OverlaysShown(const Ref<GuiGameControl>& hud)
{
    // A missing HUD does not hide the overlays; a time scale of 0 does.
    return !(Object::Exists(hud.Get()) && hud->doorClosing) && Time::timeScale() != 0.0f;
}

void NPCHeart::LateUpdate()
{
    if (!heart)
        return;
    constexpr float kPulseSpeed = 15.0f;
    constexpr float kPulseGrowth = 8.0f;
    const Vector3 overHead(0.0f, 0.5f, 0.0f);
    Rect inset = heart->pixelInset();
    if (pingpong)
    {
        // At ratio 1 the growth climbs from 0 to 8 pixels in 8 / 15, about 0.53 seconds, and falls
        // back in the same time. Counting from startTime lets a pulse begin at the authored size.
        pAdd = Mathf::PingPong((Time::time() - startTime) * kPulseSpeed, ratio * kPulseGrowth);
        inset.set_width(originSize.x + pAdd);
        inset.set_height(originSize.y + pAdd);
    }
    if (heartTrans)
        heartTrans->set_position(Vector3(0.0f, 0.0f, 0.0f));
    if (cam && npc)
    {
        const Vector3 point = cam->WorldToScreenPoint(npc->position() + overHead);
        // Half the growth is taken off each coordinate so the heart swells about its centre: 8
        // pixels of growth move the corner by 4.
        inset.set_x(point.x + originCenter.x - pAdd * 0.5f);
        inset.set_y(point.y + originCenter.y - pAdd * 0.5f);
    }
    heart->set_pixelInset(inset);
    heart->set_enabled(OverlaysShown(guiGameControl) && !hideHeart);
}

void NPCHeart::ChangeHeart(int32_t level)
{
    // Comes before the level check, so a bad level still ends the pulse and leaves the old
    // picture.
    StopWarnHeart();
    if (!tex || level < 0 || level >= tex.Length())
    {
        Debug::LogError(("NPCHeart: no heart picture for level " + std::to_string(level)).c_str());
        return;
    }
    if (heart)
        heart->set_texture(tex[level].Get());
}

void NPCHeart::WarnHeart()
{
    // WarnOfDrop may call this run after run; setting startTime again each time would hold the
    // pulse at its beginning.
    if (pingpong)
        return;
    pingpong = true;
    startTime = Time::time();
}

void NPCHeart::StopWarnHeart()
{
    pingpong = false;
    if (heart)
        heart->set_pixelInset(Rect(originCenter.x, originCenter.y, originSize.x, originSize.y));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::NPCHeart, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(npc, tex, heart, cam, heartTrans, originCenter, originSize, pingpong, ratio, guiGameControl,
                  startTime, hideHeart, pAdd);
}
