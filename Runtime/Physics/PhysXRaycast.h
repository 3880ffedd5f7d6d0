// The physics module's ray-cast service for the cameras, installed in the
// IRaycast slot.
#pragma once

// Installs the service (idempotent); the release clears the slot.
void InstallPhysXRaycast();
void ReleasePhysXRaycast();
