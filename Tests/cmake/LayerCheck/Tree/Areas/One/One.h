// A library in an area of its own, on the lowest folder of another area.
#pragma once

#include "Areas/Two/Low/Low.h"
