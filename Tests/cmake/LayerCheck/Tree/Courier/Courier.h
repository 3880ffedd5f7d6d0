// An engine header that reaches the UDP transport itself instead of through
// the networking kit.
#pragma once

#include <enet/enet.h>
