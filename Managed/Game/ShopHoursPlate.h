// ShopHoursPlate: the plate behind the shop's hours. When the scene starts
// it lays the hours out as their pixel-correct text draws them (the font at
// its size, from the screen's top-left corner) and sizes its screen image
// around them with a margin on every side, logging the plate's size once.
#pragma once

#include <cstdint>

#include "Managed/Engine/Font.h"
#include "Managed/Engine/GUITexture.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ShopHoursPlate : public MonoBehaviour
{
public:
    void Start();

    Ref<MoxelEngine::Font> font;
    Ref<String> hours;
    int32_t fontSize = 14;
    // The hours' top-left corner, in pixels from the screen's top-left
    // corner (y up), as their text's pixel offset places it.
    float textLeft = 16.0f;
    float textTop = -12.0f;
    // Pixels of plate beside and above and below the hours.
    float marginX = 10.0f;
    float marginY = 8.0f;
};
}  // namespace bookstore
