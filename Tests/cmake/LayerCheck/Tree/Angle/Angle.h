// Includes a higher library in angle brackets.
#pragma once

#include <Top/Top.h>
