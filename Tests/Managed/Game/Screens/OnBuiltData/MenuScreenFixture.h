// The menu's behaviours on the built data: the engine started on the built
// folder with the game's records loaded from their templates into a scratch
// documents folder, and a "UI Root (2D)" whose menu has every object its
// fields name, made here, so each scenario reads what the menu did.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Managed/Engine/BoxCollider.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Screens/MenuManager.h"
#include "Managed/Game/Screens/MenuScreenParts.h"

namespace menutest
{
using ostrac::Ref;
using ostrac::String;

bookstore::Profile& First();
Ref<MoxelEngine::GameObject> Made(const char* name, bool active = true);
std::string TextOf(const Ref<toolkit::UILabel>& label);
// Frames of the player loop on the manual clock, a fiftieth of a second each.
void RunFrames(int count);

// The menu with its objects; Start is left to the scenario.
struct MenuScreen
{
    Ref<MoxelEngine::GameObject> root;
    Ref<bookstore::MenuManager> menu;
};
MenuScreen MakeMenu();

// Starts the engine on the built data in a child process, loads the
// records and the texts, and runs the body; the documents folder is
// emptied first.
void OnBuiltData(const std::string& name, const std::function<void()>& body);
std::filesystem::path DocumentsOf(const std::string& name);
}  // namespace menutest
