// The asset classes the resource, bundle and material scripts reach (text
// assets, shaders, materials, textures, sprites, the resource manager, asset
// bundles), registered with the object model and bound to their script
// classes, as the player's class list does at start-up.
#pragma once

void RegisterAssetClassesForTests();
