// The contract of a level scene, checked at build time because the level
// scripts look their stations up without guards: a scene whose object
// "GameManager" carries the GameManager script must hold the objects, the
// tagged stations, their queue places and the shelves' stand points those
// scripts find, and the manager's stored list of free shelf points must
// name exactly those stand points. Each skill button its HUD lists must
// have its icon "Background" as its first child.
#pragma once

#include "Tools/DataBuilder/ContentFile.h"

// True for a file that is no level scene or keeps the contract; false with
// each missing or surplus object reported, naming the scene's text.
bool CheckLevelSceneContract(const ContentFile& content, const ContentIndex& index);
