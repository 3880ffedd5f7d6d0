// The global anisotropic filtering limits that every texture's level is
// held between when its settings are applied.
#pragma once

struct AnisoLimits
{
    int minimum = 1;
    int maximum = 16;
};

AnisoLimits GetAnisoLimits();
void GetAnisoLimits(int& minimum, int& maximum);
// Stores both, then logs "gUserMinAniso < 1" for a minimum of 0 or less and
// "gUserMaxAniso > 16" for a maximum above 16; the values stay stored.
void SetAnisoLimits(int minimum, int maximum);
