// A script that reaches into an engine library instead of through a call.
#pragma once

#include "Scripts/Calls.h"
#include "Base/Base.h"
