// StoreHud: the shop's overlay. A tap on its stock panel (wired in the
// scene through the panel's event trigger) is answered here, in front of
// whatever of the shop floor lies behind the panel on screen, and so is a
// click of its restock button. Every frame it shows the part of the shop's
// day still to come on the day's clock.
#pragma once

#include "Managed/EngineUI/Image.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class StoreHud : public MonoBehaviour
{
public:
    // A restock brings in a fixed delivery of this many books.
    static constexpr int kRestockBooks = 12;

    void Update();
    void PanelTapped();
    void Restock();

    // The clock's radially filled image, the day's length in seconds of game
    // time and the part of it already gone when the shop opens (the scene's
    // start).
    Ref<MoxelEngine::UI::Image> dayClock;
    float daySeconds = 600.0f;
    float dayGoneAtOpening = 0.25f;
};
}  // namespace bookstore
