// The engine version that Application's internal calls give scripts.
#pragma once

// The engine version scripts read.
inline constexpr char kMoxelVersion[] = "5.1.1f1";
