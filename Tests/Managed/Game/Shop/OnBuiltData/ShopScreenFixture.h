// The shop screen on the built data: the engine started on the built folder
// in a child process with the game's records loaded from their templates
// into a scratch documents folder, and a "UI Root (2D)" whose ShopManager
// has every object its fields name, made here: three item buttons a
// clothes page and a row, each with "BG" and "BuyTag", a prefab per
// clothing item, the model with its material and two textures, and the
// level panel's bar, so each scenario reads what the shop did.
#pragma once

#include <functional>
#include <string>

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Shop/ShopManager.h"

namespace shoptest
{
using ostrac::Ref;
using ostrac::String;

constexpr int32_t kButtonsPerRow = 3;
// Frames of a fiftieth of a second the opening curtain takes, with margin.
constexpr int32_t kOpeningFrames = 80;

bookstore::Profile& FirstPlayer();
bookstore::ShopProfile& Wallet();
bookstore::Equipment* EntryOf(const char* id);
std::string TextOf(const Ref<toolkit::UILabel>& label);
std::string SpriteOf(const Ref<MoxelEngine::GameObject>& button);
bool Owned(const Ref<MoxelEngine::GameObject>& button);
// Whether a panel is at local y 0.
bool Shown(const Ref<MoxelEngine::Transform>& panel);
bool ColliderOn(const Ref<MoxelEngine::GameObject>& button);
void RunFrames(int count);
// A button of that name, for the names the dispatcher tests.
Ref<MoxelEngine::GameObject> Named(const char* name);

struct ShopScreen
{
    Ref<MoxelEngine::GameObject> root;
    Ref<bookstore::ShopManager> shop;
};
// The screen with its objects; Start is left to the scenario.
ShopScreen MakeShop();

// Starts the engine on the built data in a child process, loads the
// records and the texts, and runs the body.
void OnBuiltData(const std::string& name, const std::function<void()>& body);
}  // namespace shoptest
