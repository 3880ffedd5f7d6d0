// Puts the ads' overlay and touch routing into the shell (before it starts).
#pragma once

void InstallAds();
