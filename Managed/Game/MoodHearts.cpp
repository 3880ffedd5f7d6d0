/*
 * Places the row at the customer's head in viewport coordinates, then spreads its child images
 * around that point in pixels. It runs in LateUpdate, after the frame's Update calls, so the row
 * follows where the customer has moved to. Describe and OfElement only read the row.
 */
#include "Managed/Game/MoodHearts.h"

#include "Managed/Engine/MoxelString.h"

namespace bookstore
{
void MoodHearts::LateUpdate()
{
    const Ref<Camera> camera = Camera::main();
    if (!camera || !customer)
        return;
    const Vector3 head = customer->position() + Vector3(0.0f, headHeight, 0.0f);
    const Vector3 viewport = camera->WorldToViewportPoint(head);
    transform()->set_position(Vector3(viewport.x, viewport.y, 0.0f));
    const int32_t hearts = transform()->childCount();
    // Centres the row on the head: 5 hearts at spacing 18 start at -36 and end at +36, and a
    // single heart sits at 0.
    const float firstCentre = -0.5f * heartSpacing * static_cast<float>(hearts - 1);
    for (int32_t i = 0; i < hearts; ++i)
    {
        const Ref<GUITexture> image = transform()->GetChild(i)->GetComponent<GUITexture>();
        // A child without an image is skipped but keeps its place, leaving a gap.
        if (!image)
            continue;
        const float centre = firstCentre + heartSpacing * static_cast<float>(i);
        image->set_pixelInset(Rect(centre - heartSize * 0.5f, -heartSize * 0.5f, heartSize, heartSize));
    }
}

Ref<String> MoodHearts::Describe() const
{
    const Ref<String> name = customer ? customer->gameObject()->name() : String::Create("nobody");
    return MoxelString::FormatInOrder("{} {}/{}", name, mood, transform()->childCount());
}

Ref<MoodHearts> MoodHearts::OfElement(GUIElement* element)
{
    if (element == nullptr)
        return nullptr;
    const Ref<Transform> row = element->transform()->parent();
    return row ? row->GetComponent<MoodHearts>() : nullptr;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MoodHearts, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(customer, mood, headHeight, heartSize, heartSpacing);
}
