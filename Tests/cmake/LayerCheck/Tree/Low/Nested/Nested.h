// A folder of Low that is no library of its own, yet includes a higher one.
#pragma once

#include "Top/Top.h"
