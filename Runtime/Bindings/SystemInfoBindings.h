// Internal calls of SystemInfo: the device's unique identifier, which here
// is the installation's own UUID.
#pragma once

void RegisterSystemInfoBindings();
