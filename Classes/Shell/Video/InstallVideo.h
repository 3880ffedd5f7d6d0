// Puts the full-screen movie's entry points into the shell and the camera
// capture into the engine (before the shell starts).
#pragma once

void InstallVideo();
