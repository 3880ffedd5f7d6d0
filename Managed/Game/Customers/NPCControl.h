// NPCControl: one customer's data and per-frame driver. The kind's tuning
// comes from the customer configuration by npcName.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class NPCControl : public MonoBehaviour
{
public:
    // The customer configuration's Name of this kind, or the tutorial or
    // seasonal variant the level manager gives it when it lets it in.
    Ref<String> npcName;
};
}  // namespace bookstore
