/*
 * Keeps the latest orientation in one atomic, so another thread reads a whole value without taking
 * a lock.
 */
#include "Classes/Shell/ContentOrientationSignal.h"

#include <atomic>

namespace
{
constexpr int kPortrait = 1;
std::atomic<int> g_ContentOrientation{kPortrait};
}  // namespace

void PublishContentOrientation(int orientation) { g_ContentOrientation.store(orientation, std::memory_order_release); }

int ReadContentOrientation() { return g_ContentOrientation.load(std::memory_order_acquire); }
