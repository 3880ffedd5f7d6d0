// A benchmark of Top, on the tests' support.
#include "Benchmarks/BenchmarkPeer.h"
#include "Tests/TopFixture.h"
#include "Top/Top.h"
