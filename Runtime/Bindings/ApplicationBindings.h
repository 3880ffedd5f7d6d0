// Internal calls of Application: the loaded scene and scene loading, the
// player's facts (playing, platform, version), its data folders, calls to
// a hosting page (logged only), opening URLs and network reachability.
#pragma once

// The engine version scripts read.
inline constexpr char kMoxelVersion[] = "5.1.1f1";

void RegisterApplicationBindings();
