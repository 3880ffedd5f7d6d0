// A test program of Top, which reaches Base through what Top links.
#include "Top/Top.h"
#include "Base/Base.h"
#include "Tests/TopFixture.h"
