// ActiveTouchScreen: the tap marker. Shown where a tap sent the player
// character, it starts opaque at unit scale and fades out over a quarter of
// a second while it widens on the ground (x and z, never y). It is detached
// from its parent at start so it stays where it is put.
#pragma once

#include "Managed/Engine/Material.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class ActiveTouchScreen : public MonoBehaviour
{
public:
    void Start();
    void Update();
    // Shows the marker at `pos`, opaque and at unit scale.
    void SetActive(Vector3 pos);

    Ref<Material> mat;
    Ref<Transform> trans;
};
}  // namespace bookstore
