// MoneyRewardInGame: a reward picture that appears above the player
// character and floats up for its two seconds.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class MoneyRewardInGame : public MonoBehaviour
{
public:
    void Awake();
    void Start();
    void Update();
};
}  // namespace bookstore
