// CounterMonitor: the monitor behind the service counter shows the picture
// of the device's camera once the camera sends one, and the shop floor as
// the room's own camera sees it until then (and for good on a device with
// no camera).
#pragma once

#include "Managed/Engine/Material.h"
#include "Managed/Engine/WebCamTexture.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class CounterMonitor : public MonoBehaviour
{
public:
    void Start();
    void Update();

    // What the monitor shows while the device's camera sends nothing.
    Ref<Texture> shopView;

private:
    Ref<Material> m_Screen;
    Ref<WebCamTexture> m_Feed;
};
}  // namespace bookstore
