/*
 * Sizes and places a GUI texture so that it frames a text with a margin on each side. Start
 * measures the text once with a text generator, so later changes to the fields do not move the
 * plate. Without the texture, font or text it does nothing.
 */
#include "Managed/Game/ShopHoursPlate.h"

#include <cmath>

#include "Managed/Engine/TextGenerationSettings.h"
#include "Managed/Engine/TextGenerator.h"

namespace bookstore
{
void ShopHoursPlate::Start()
{
    const Ref<GUITexture> plate = GetComponent<GUITexture>();
    if (!plate || !font || !hours)
        return;
    MoxelEngine::TextGenerationSettings settings{};
    settings.font = font;
    settings.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    settings.fontSize = fontSize;
    settings.lineSpacing = 1.0f;
    settings.richText = true;
    settings.scaleFactor = 1.0f;
    settings.textAnchor = MoxelEngine::TextAnchor::UpperLeft;
    settings.updateBounds = true;
    // Overflow in both directions lets the text take its full size, so the measurement is not cut
    // to a box.
    settings.verticalOverflow = MoxelEngine::VerticalWrapMode::Overflow;
    settings.horizontalOverflow = MoxelEngine::HorizontalWrapMode::Overflow;
    const Ref<MoxelEngine::TextGenerator> generator = MoxelEngine::TextGenerator::Create();
    generator->Populate(hours, settings);
    const Rect text = generator->rectExtents();
    generator->Dispose();
    const float width = std::ceil(text.width() + 2.0f * marginX);
    const float height = std::ceil(text.height() + 2.0f * marginY);
    // The rectangle starts at its lower edge: with textTop 100, marginY 4 and a text height of 20,
    // height is 28 and y is 76, so the plate's top lies at 104.
    plate->set_pixelInset(Rect(textLeft - marginX, textTop + marginY - height, width, height));
    Debug::Log("Shop hours plate: {} x {} px at size {}", static_cast<int32_t>(width), static_cast<int32_t>(height),
               fontSize);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ShopHoursPlate, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(font, hours, fontSize, textLeft, textTop, marginX, marginY);
}
