// The light probes of the content: a LightProbes object gives under
// "probes" its positions in world space and either each probe's 27
// coefficients ("coefficients", red first) or a bake ("bake": an ambient
// colour and directional and point lights) that the builder projects to
// spherical harmonics at every probe. The builder computes the cells over
// the positions and checks the finished asset before it is written; what
// is wrong fails the build naming the scene's text.
#pragma once

#include <vector>

#include "Runtime/Numerics/SphericalHarmonicsL2.h"
#include "Tools/DataBuilder/BuiltFile.h"
#include "Tools/DataBuilder/ContentFile.h"

inline constexpr const char* kLightProbesKey = "probes";

// A light of a probe bake: directional without a range (`direction` is the
// way its light travels), else a point light at `position`.
struct ProbeBakeLight
{
    bool directional = true;
    Vector3f direction{0.0f, -1.0f, 0.0f};
    Vector3f position{0.0f, 0.0f, 0.0f};
    float range = 0.0f;
    float color[3] = {1.0f, 1.0f, 1.0f};
};

struct ProbeBake
{
    float ambient[3] = {0.0f, 0.0f, 0.0f};
    std::vector<ProbeBakeLight> lights;
};

// The lighting the bake gives at one probe: the ambient plus every light
// as seen from there, a point light fading with the built-in attenuation.
SphericalHarmonicsL2 BakeProbeLighting(const ProbeBake& bake, const Vector3f& position);

// False, with every refusal reported at its place. The file holds the
// content's objects in content order (FillFromContent succeeded).
bool BuildContentLightProbes(const ContentFile& content, BuiltFile& file);
