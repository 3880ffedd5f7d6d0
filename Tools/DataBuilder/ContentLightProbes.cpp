// Reading a light-probe asset's text, baking or taking its coefficients,
// building its cells and checking the result.
#include "Tools/DataBuilder/ContentLightProbes.h"

#include <cmath>
#include <set>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Lighting/LightAttenuation.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Tools/DataBuilder/ContentKeyedObjects.h"
#include "Tools/DataBuilder/ProbeTetrahedralization.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
// Turns the text of each LightProbes object into positions, spherical harmonics and tetrahedral
// cells set on that object. BuildContentLightProbes has ForEachKeyedObject pick the objects and
// makes one ProbesText for each. Its Build reads the positions, then takes the coefficients from
// the text or computes them with BakeProbeLighting, and builds the cells last. Refuse reports an
// error and clears m_Passed, so reading can go on past a bad entry and one run can report several.
// The object is not touched until the whole text has passed.
const std::set<std::string> kProbesKeys = {"positions", "coefficients", "bake"};
const std::set<std::string> kProbeBakeKeys = {"ambient", "lights"};
const std::set<std::string> kLightKeys = {"direction", "position", "range", "color", "intensity"};

// Serves a single Build: m_Passed starts true and nothing sets it back, so each asset needs a
// reader of its own to keep one's refusal from failing the next.
class ProbesText
{
public:
    ProbesText(const ContentObject& object) : m_Part(object.part), m_Text(object.node[kLightProbesKey]) {}

    bool Build(LightProbes& probes)
    {
        if (!m_Text.IsMap())
            return Refuse(m_Text, "'probes' is a map of 'positions' and 'coefficients' or 'bake'");
        CheckKeys(m_Text, kProbesKeys, "probes");
        std::vector<Vector3f> positions;
        const YAML::Node list = m_Text["positions"];
        if (!list.IsSequence() || list.size() == 0)
            return Refuse(list.IsDefined() ? list : m_Text, "'positions' lists the probes as {x, y, z}");
        for (const YAML::Node& entry : list)
        {
            Vector3f position;
            // A refused position is left out and the loop goes on, so several bad entries are
            // reported together; the shortened list never reaches the cells, as m_Passed is false
            // by then.
            if (ReadVector(entry, "a probe position", position))
                positions.push_back(position);
        }
        std::vector<SphericalHarmonicsL2> coefficients;
        const bool given = m_Text["coefficients"].IsDefined();
        // Equal means both keys or neither: two sources would contradict each other, and none
        // would leave the probes without lighting.
        if (given == m_Text["bake"].IsDefined())
            return Refuse(m_Text, "'probes' gives either 'coefficients' or a 'bake'");
        if (given)
            ReadCoefficients(positions.size(), coefficients);
        else
            Bake(positions, coefficients);
        if (!m_Passed)
            return false;

        LightProbeData data;
        std::string failure;
        // Positions that read well can still admit no cells; the reason comes back in failure and
        // is reported at the list.
        if (!TetrahedralizeLightProbes(positions, data, failure))
            return Refuse(list, "the probes' cells cannot be built: " + failure);
        // Set before the check below, because the tetrahedron count is asked of the probes
        // themselves and has to agree with the data they were given.
        probes.SetData(data);
        probes.GetBakedCoefficients() = coefficients;
        if (!IsLightProbeDataValid(data) ||
            probes.GetTetrahedronCount() != static_cast<int32_t>(data.tetrahedra.size()))
            return Refuse(list, "the probes' built cells name missing probes, neighbours or hull rays");
        return true;
    }

private:
    // The n-th entry belongs to the n-th position. For 4 probes the list holds 4 sequences of 27
    // numbers each; a flat list of 108 numbers is refused.
    void ReadCoefficients(size_t probeCount, std::vector<SphericalHarmonicsL2>& coefficients)
    {
        const YAML::Node list = m_Text["coefficients"];
        if (!list.IsSequence() || list.size() != probeCount)
        {
            Refuse(list, FormatString("'coefficients' lists one entry of %d numbers for each of the %d probes",
                                      SphericalHarmonicsL2::kFloatCount, static_cast<int>(probeCount)));
            return;
        }
        for (const YAML::Node& entry : list)
        {
            SphericalHarmonicsL2 sh;
            sh.SetZero();
            if (!entry.IsSequence() || entry.size() != SphericalHarmonicsL2::kFloatCount)
            {
                Refuse(entry, FormatString("a probe's coefficients are %d numbers, red first",
                                           SphericalHarmonicsL2::kFloatCount));
                continue;
            }
            // The result can be ignored: ReadNumber has reported a bad number and cleared
            // m_Passed, so Build drops the coefficients.
            for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
                ReadNumber(entry[static_cast<size_t>(i)], "a coefficient", sh.coefficients[i]);
            coefficients.push_back(sh);
        }
    }

    // Projects the bake once per position, in their order. A refused light is still added and
    // projected, which does no harm since Build returns before using the result.
    void Bake(const std::vector<Vector3f>& positions, std::vector<SphericalHarmonicsL2>& coefficients)
    {
        const YAML::Node text = m_Text["bake"];
        if (!text.IsMap())
        {
            Refuse(text, "'bake' is a map of an 'ambient' colour and 'lights'");
            return;
        }
        CheckKeys(text, kProbeBakeKeys, "bake");
        ProbeBake bake;
        if (text["ambient"].IsDefined())
            ReadColour(text["ambient"], bake.ambient);
        const YAML::Node lights = text["lights"];
        if (lights.IsDefined() && !lights.IsSequence())
            Refuse(lights, "'lights' lists the bake's lights");
        // Without 'lights' there is nothing to loop over, and the probes get the ambient colour
        // alone.
        for (const YAML::Node& entry : lights)
            bake.lights.push_back(ReadLight(entry));
        for (const Vector3f& position : positions)
            coefficients.push_back(BakeProbeLighting(bake, position));
    }

    ProbeBakeLight ReadLight(const YAML::Node& text)
    {
        ProbeBakeLight light;
        // Exactly one of the two keys decides the kind of light; the equality catches both given
        // and both absent.
        if (!text.IsMap() || text["direction"].IsDefined() == text["position"].IsDefined())
        {
            Refuse(text, "a bake light gives a 'direction' (directional) or a 'position' and a 'range' (point)");
            return light;
        }
        CheckKeys(text, kLightKeys, "a bake light");
        light.directional = text["direction"].IsDefined();
        if (light.directional)
        {
            if (ReadVector(text["direction"], "a light's direction", light.direction))
            {
                // A zero vector has no direction to normalize. Other lengths are accepted: {0, -2,
                // 0} becomes {0, -1, 0}.
                if (SqrMagnitude(light.direction) == 0.0f)
                    Refuse(text["direction"], "a light's direction is not zero");
                else
                    light.direction = Normalize(light.direction);
            }
        }
        else
        {
            ReadVector(text["position"], "a light's position", light.position);
            // The range has no usable default, since BakeProbeLighting divides by its square. When
            // ReadNumber fails it has already reported, and the && keeps the same value from being
            // reported twice.
            if (!text["range"].IsDefined() ||
                (ReadNumber(text["range"], "a light's range", light.range) && !(light.range > 0.0f)))
                Refuse(text["range"].IsDefined() ? text["range"] : text, "a point light's 'range' is above 0");
        }
        if (text["color"].IsDefined())
            ReadColour(text["color"], light.color);
        float intensity = 1.0f;
        if (text["intensity"].IsDefined())
            ReadNumber(text["intensity"], "a light's intensity", intensity);
        // Intensity is folded into the colour, so the bake needs no separate factor: {1, 0.5, 0}
        // at intensity 2 becomes {2, 1, 0}.
        for (float& channel : light.color)
            channel *= intensity;
        return light;
    }

    bool ReadNumber(const YAML::Node& node, const char* what, float& value)
    {
        // YAML can spell infinity and NaN as floats, so decoding alone is not enough; one such
        // value would spread through the sums of the bake.
        if (node.IsScalar() && YAML::convert<float>::decode(node, value) && std::isfinite(value))
            return true;
        return Refuse(node, FormatString("%s is a finite number", what));
    }

    bool ReadVector(const YAML::Node& node, const char* what, Vector3f& value)
    {
        // The size check refuses extra keys, and the three lookups make sure the right ones are
        // there. Reading below stops at the first bad component.
        if (!node.IsMap() || node.size() != 3 || !node["x"].IsDefined() || !node["y"].IsDefined() ||
            !node["z"].IsDefined())
            return Refuse(node, FormatString("%s is {x, y, z}", what));
        return ReadNumber(node["x"], what, value.x) && ReadNumber(node["y"], what, value.y) &&
               ReadNumber(node["z"], what, value.z);
    }

    void ReadColour(const YAML::Node& node, float colour[3])
    {
        if (!node.IsMap() || node.size() != 3 || !node["r"].IsDefined() || !node["g"].IsDefined() ||
            !node["b"].IsDefined())
        {
            Refuse(node, "a colour is {r, g, b}");
            return;
        }
        ReadNumber(node["r"], "a colour channel", colour[0]);
        ReadNumber(node["g"], "a colour channel", colour[1]);
        ReadNumber(node["b"], "a colour channel", colour[2]);
    }

    void CheckKeys(const YAML::Node& map, const std::set<std::string>& keys, const char* where)
    {
        for (const auto& entry : map)
            if (keys.count(entry.first.Scalar()) == 0)
                Refuse(entry.first, FormatString("'%s' is not a key of %s", entry.first.Scalar().c_str(), where));
    }

    bool Refuse(const YAML::Node& node, const std::string& message)
    {
        ReportTextError(m_Part, node.IsDefined() ? node.Mark() : m_Text.Mark(), message);
        m_Passed = false;
        return false;
    }

    // A reference into the ContentObject, which must outlive this reader.
    const std::string& m_Part;
    // Const, so that looking up an absent key yields an undefined node and adds nothing to the
    // text.
    const YAML::Node m_Text;
    bool m_Passed = true;
};
}  // namespace

SphericalHarmonicsL2 BakeProbeLighting(const ProbeBake& bake, const Vector3f& position)
{
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    sh.AddAmbient(bake.ambient[0], bake.ambient[1], bake.ambient[2]);
    for (const ProbeBakeLight& light : bake.lights)
    {
        if (light.directional)
        {
            // Negated because the harmonics take the direction towards the light, as the point
            // lights below also give it: light travelling {0, -1, 0} is added from {0, 1, 0}.
            sh.AddDirectionalLight(-light.direction, light.color[0], light.color[1], light.color[2]);
            continue;
        }
        const Vector3f toLight = light.position - position;
        const float squaredDistance = SqrMagnitude(toLight);
        // A probe exactly at the light has no direction to it, and the division below would be 0 /
        // 0.
        if (squaredDistance <= 0.0f)
            continue;
        // The attenuation takes the squared distance as a fraction of the squared range. An offset
        // of {0, 3, 4} with range 10 gives 25 / 100 = 0.25, and the light is added from {0, 0.6,
        // 0.8}.
        const float attenuation = LightAttenuateNormalized(squaredDistance / (light.range * light.range));
        sh.AddDirectionalLight(toLight / std::sqrt(squaredDistance), light.color[0] * attenuation,
                               light.color[1] * attenuation, light.color[2] * attenuation);
    }
    return sh;
}

bool BuildContentLightProbes(const ContentFile& content, BuiltFile& file)
{
    return ForEachKeyedObject<LightProbes>(content, file, kLightProbesKey,
                                           [](const ContentObject& object, const YAML::Node&, LightProbes& probes) {
                                               return ProbesText(object).Build(probes);
                                           });
}
