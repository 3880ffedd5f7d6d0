// The collection of unreferenced assets: nothing is destroyed yet.
#include "Runtime/Player/UnloadUnusedAssets.h"

void UnloadUnusedAssets(int32_t) {}
