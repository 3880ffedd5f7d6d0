// ResizeGUITexture: fits a screen texture authored for a screen 640 pixels
// high to the screen it runs on, once, by scaling its whole inset.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ResizeGUITexture : public MonoBehaviour
{
public:
    void Awake();
};
}  // namespace bookstore
