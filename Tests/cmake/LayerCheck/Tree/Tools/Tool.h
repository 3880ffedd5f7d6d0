// A tool on the engine.
#pragma once

#include "Base/Base.h"
