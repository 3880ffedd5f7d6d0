// Beside Top on one layer, yet includes it.
#pragma once

#include "Top/Top.h"
