// The defaults of a human description.
#include "Runtime/Animation/Kinetra/Human.h"

#include <algorithm>
#include <numeric>

namespace kinetra
{
namespace
{
// The body bones' masses before normalisation, in body bone order.
constexpr float kDefaultBoneMass[kHumanBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                                     24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                                     1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};
}  // namespace

Hand::Hand() { std::fill(std::begin(m_HandBoneIndex.values), std::end(m_HandBoneIndex.values), -1); }

Human::Human()
{
    std::fill(std::begin(m_HumanBoneIndex.values), std::end(m_HumanBoneIndex.values), -1);
    std::fill(std::begin(m_ColliderIndex.values), std::end(m_ColliderIndex.values), -1);
    const float total = std::accumulate(std::begin(kDefaultBoneMass), std::end(kDefaultBoneMass), 0.0f);
    for (uint32_t bone = 0; bone < kHumanBoneCount; ++bone)
        m_HumanBoneMass[bone] = kDefaultBoneMass[bone] / total;
}

uint32_t HumanNodeCount(const Human& human)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    return skeleton != nullptr ? skeleton->m_Node.size() : 0;
}
}  // namespace kinetra
