// AchievementManager: the level's achievement reporter on
// "AchievementListener"; it reports nothing yet.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class AchievementManager : public MonoBehaviour
{
};
}  // namespace bookstore
