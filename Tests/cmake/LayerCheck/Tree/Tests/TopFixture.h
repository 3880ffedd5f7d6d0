// Test support, on the engine and the tools.
#pragma once

#include "Tools/Tool.h"
#include "Top/Top.h"
