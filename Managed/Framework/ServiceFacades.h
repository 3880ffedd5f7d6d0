// The facades the bootstrap starts after the backend: ad mediation and push
// notifications.
#pragma once

#include "Managed/Framework/Ad.h"
#include "Managed/Framework/Push.h"
