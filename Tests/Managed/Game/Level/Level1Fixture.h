// The built "Level1" under the player loop at a thirtieth of a second a
// frame, on an engine started in a child process of its own, with a screen
// of the headless run's size that taps are measured on.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Engine/GameObject.h"

namespace level1
{
constexpr float kScreenWidth = 1136.0f;
constexpr float kScreenHeight = 640.0f;

// Runs that many frames, the clock moved a frame's time before each.
void Frames(int count);
// The frames the time takes, rounded.
int FramesFor(double seconds);
ostrac::Ref<MoxelEngine::GameObject> Find(const char* name);
// Starts the engine on the built data, loads "Level1", runs two frames and
// then the body, and stops the engine, all in a child process, with the
// saved profiles of a fresh player in the child's own folder. The local
// Game Center runs over a database of the child's own folder, under the
// bundle identifier kBundleIdentifier, and the network is reachable.
void InLevel1(void (*body)());
// As InLevel1, for the level scene of that name, with "SelectedLevel" set to
// the stage before the scene loads (left unset for 0).
void InLevel(const char* scene, int32_t stage, void (*body)());

constexpr const char* kBundleIdentifier = "local.pellmora";
// Starts the engine on the data folder for a player with no saved profiles
// and no Game Center records, as InLevel1 does; in a child process.
bool StartAsAFreshPlayer(const std::string& folder);
void StopTheFreshPlayer();
// Gives the started engine the screen taps are measured on and starts the
// touch buffer, as InLevel1 does.
void TakeTaps();
// Where the running child's saved profiles are written.
std::string SavedProfilesFolder();
// The Game Center database of the running child.
std::string GameCenterDatabase();
// Gives the host a routing table with or without a default route.
void SetNetworkReachable(bool reachable);
// Frames until the Game Center's worker is idle and its answers delivered.
void SettleGameCenter();
}  // namespace level1
