// Unloading the assets nothing references any more. Until the collection is
// built this stands in for it and destroys nothing.
#pragma once

#include <cstdint>

void UnloadUnusedAssets(int32_t mode);
