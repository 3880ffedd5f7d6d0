// A folder of Top, which is a library of its own in some cases.
#pragma once

#include "Top/Top.h"
