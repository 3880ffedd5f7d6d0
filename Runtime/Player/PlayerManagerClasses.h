// Enters the class callback records of the player's stored global managers
// (TimeManager, BuildSettings, PlayerSettings, ResourceManager,
// RuntimeInitializeOnLoadManager); the engine's class registration list
// calls it.
#pragma once

void RegisterPlayerManagerClasses();
