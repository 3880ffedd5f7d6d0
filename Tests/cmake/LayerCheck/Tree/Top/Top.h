// Stands on Base.
#pragma once

#include "Base/Base.h"
