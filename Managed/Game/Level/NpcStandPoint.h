// NpcStandPoint: a shelf's or a play point's place to stand, remembering the
// customer who stands there, so that no second customer takes it and the
// player knows whom to serve.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class NpcStandPoint : public MonoBehaviour
{
public:
    // Takes the point for that customer; a previous one is replaced.
    void AddNPC(Ref<GameObject> customer) { npc = std::move(customer); }
    void RemoveNPC() { npc = nullptr; }
    // The customer standing here, or null.
    Ref<GameObject> GetNPC() const { return npc; }

private:
    Ref<GameObject> npc;
};
}  // namespace bookstore
