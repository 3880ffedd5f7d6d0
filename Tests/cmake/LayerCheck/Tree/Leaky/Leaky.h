// A library that includes test code.
#pragma once

#include "Tests/TopFixture.h"
