/*
 * Plays a short screen flash: Awake schedules the object's end, Start keeps the HUD, the screen
 * texture and the start time, and Update uses them to hide, grow and fade the texture. Without a
 * screen texture Update does nothing.
 */
#include "Managed/Game/Level/ScreenEffect.h"

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/Time.h"
#include "Managed/Game/Customers/NPCHeart.h"

namespace bookstore
{
namespace
{
constexpr float kFlashSeconds = 1.0f;
constexpr float kFlashFadeSpeed = 3.0f;
constexpr float kFlashGrowth = 240.0f;
}  // namespace

void ScreenEffect::Awake() { Object::Destroy(Ref<Object>(gameObject()), kFlashSeconds); }

void ScreenEffect::Start()
{
    if (const Ref<GameObject> hud = GameObject::Find(Str("UI_Game_Root")))
        guiGameControl = hud->GetComponent<GuiGameControl>();
    gui = GetComponent<GUITexture>();
    startTime = Time::time();
    if (gui)
        originSize = Vector2(gui->pixelInset().width(), gui->pixelInset().height());
}

void ScreenEffect::Update()
{
    if (!gui)
        return;
    const bool shown = NPCHeart::OverlaysShown(guiGameControl);
    if (!shown || !gui->enabled())
        gui->set_enabled(shown);
    const float step = Time::deltaTime();
    if (whiteScreen)
    {
        Color white = whiteScreen->color();
        // From alpha 1 this reaches 0 after a third of a second, well before the texture's own
        // fade ends.
        white.a -= kFlashFadeSpeed * step;
        whiteScreen->set_color(white);
    }
    Rect inset = gui->pixelInset();
    // Centred on the size before this frame's growth.
    const float width = inset.width();
    const float height = inset.height();
    inset.set_width(width + kFlashGrowth * step);
    inset.set_height(height + kFlashGrowth * step);
    // A width of 100 at a step of 0.1 s becomes 124, with x at -50.
    inset.set_x(-0.5f * width);
    inset.set_y(-0.5f * height);
    gui->set_pixelInset(inset);
    Color color = gui->color();
    // Elapsed seconds serve directly as the fraction, so alpha is 0.75 after 0.25 s; a changed
    // kFlashSeconds would not stretch this one-second fade.
    color.a = Mathf::Lerp(1.0f, 0.0f, Time::time() - startTime);
    gui->set_color(color);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ScreenEffect, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(whiteScreen, gui, guiGameControl, originSize, startTime);
}
