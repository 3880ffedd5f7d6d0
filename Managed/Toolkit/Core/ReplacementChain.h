// Atlases and fonts can stand in for one another through a chain of
// replacements. Loaded data can make a chain circular, so every walk here
// stops after a bounded number of links.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
// The last link of the chain from start; null when the chain does not end
// within maxSteps links (circular or too long).
template <class T>
T* ReplacementChainEnd(T* start, int32_t maxSteps)
{
    T* end = start;
    for (int32_t step = 0; step < maxSteps && Alive(end->replacement()); ++step)
        end = end->replacement().Get();
    return Alive(end->replacement()) ? nullptr : end;
}

// Whether target is on the chain from start, start itself included.
template <class T>
bool ReplacementChainReaches(T* start, T* target, int32_t maxSteps)
{
    if (!Alive(target))
        return false;
    T* at = start;
    for (int32_t step = 0; step <= maxSteps && Alive(at); ++step)
    {
        if (at == target)
            return true;
        at = at->replacement().Get();
    }
    return false;
}

// Whether either chain reaches the other's start.
template <class T>
bool ReplacementChainsRelated(T* a, T* b, int32_t maxSteps)
{
    if (!Alive(a) || !Alive(b))
        return false;
    return a == b || ReplacementChainReaches(a, b, maxSteps) || ReplacementChainReaches(b, a, maxSteps);
}
}  // namespace toolkit
