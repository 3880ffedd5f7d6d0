// The navigation runtime's allocation hooks over labelled allocation:
// long-lived memory under "AI", scratch memory under "TempAlloc".
#pragma once

void InstallNavigationAllocHooks();
// Sets all five hooks to null again.
void RemoveNavigationAllocHooks();
