// The network manager and the master-server interface (context slots 13
// and 14), each reached only when present.
#pragma once

void UpdateNetworkManagers();
void ResetNetworkManagers();
