// A tool that includes test code.
#include "Tests/TopFixture.h"
