// A test that includes benchmark code.
#include "Benchmarks/BenchmarkPeer.h"
