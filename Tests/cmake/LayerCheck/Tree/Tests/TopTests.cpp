// A test program of Top, which reaches Base through what Top links.
#include "Base/Base.h"
#include "Tests/TopFixture.h"
#include "Top/Top.h"
