/*
 * Scales the pixel inset by the ratio from NPCHeart once, on waking.
 */
#include "Managed/Game/Level/ResizeGUITexture.h"

#include "Managed/Engine/GUITexture.h"
#include "Managed/Game/Customers/NPCHeart.h"

namespace bookstore
{
void ResizeGUITexture::Awake()
{
    const Ref<GUITexture> texture = GetComponent<GUITexture>();
    if (!texture)
    {
        Debug::LogError("ResizeGUITexture: its object has no screen texture");
        return;
    }
    const float ratio = NPCHeart::ScreenRatio();
    const Rect inset = texture->pixelInset();
    // Offset and size share the ratio: at 1.5, (10, 20, 100, 40) becomes (15, 30, 150, 60).
    // Running this twice would scale twice.
    texture->set_pixelInset(Rect(inset.x() * ratio, inset.y() * ratio, inset.width() * ratio, inset.height() * ratio));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ResizeGUITexture, MoxelEngine::MonoBehaviour) {}
