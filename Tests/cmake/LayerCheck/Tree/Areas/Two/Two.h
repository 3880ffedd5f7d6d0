// An area that stands on Areas/One.
#pragma once

#include "Areas/One/One.h"
