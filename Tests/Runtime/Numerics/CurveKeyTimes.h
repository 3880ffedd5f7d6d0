// The key times of a curve of any value type, for comparing with a list.
#pragma once

#include <vector>

template <class Curve> std::vector<float> KeyTimes(const Curve& curve)
{
    std::vector<float> times;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        times.push_back(curve.GetKey(i).time);
    return times;
}
