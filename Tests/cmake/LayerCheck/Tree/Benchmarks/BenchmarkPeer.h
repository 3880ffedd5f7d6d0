// A speed peer for the benchmarks.
#pragma once
