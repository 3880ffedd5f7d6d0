// The global anisotropic filtering limits that every texture's level is
// held between when its settings are applied.
#pragma once

struct AnisoLimits
{
    int minimum = 1;
    int maximum = 16;
};

AnisoLimits GetAnisoLimits();
// Stores both; a minimum below 1 or a maximum above 16 is logged (and kept).
void SetAnisoLimits(int minimum, int maximum);
