// Unloading unused assets: every object that the scene, the managers, the
// objects marked to stay and the script heap no longer reach is destroyed
// through the deletion thread, and the run is reported on the console.
#pragma once

void UnloadUnusedAssets();
