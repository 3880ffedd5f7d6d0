// The asset classes the resource and material scripts reach (text assets,
// shaders, materials, textures, sprites, the resource manager), registered
// with the object model and bound to their script classes, as the player's
// class list does at start-up.
#pragma once

void RegisterAssetClassesForTests();
