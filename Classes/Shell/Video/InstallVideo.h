// Puts the full-screen movie's entry points into the shell (before it starts).
#pragma once

void InstallVideo();
