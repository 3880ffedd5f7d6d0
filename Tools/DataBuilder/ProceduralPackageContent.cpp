/*
 * Turns the graphs in a part's text into the kit's package bytes and stores them in a
 * SubstanceArchive. FillSubstanceArchiveFromPackage has one PackageReader parse the graphs in
 * order and stops at the first that is refused, with the message placed at the text concerned. The
 * finished package is written, then read back as a test, and the archive is touched only after
 * that succeeds.
 */
#include "Tools/DataBuilder/ProceduralPackageContent.h"

#include <yaml-cpp/yaml.h>

#include "Platform/ProceduralKit/ProceduralPackage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
using namespace ProceduralKit;

// One row of a table that ties a word in the text to the kit's value; PackageReader::Name searches
// it.
struct Named
{
    const char* name;
    int32_t value;
};
const Named kInputTypes[] = {{"float", kInputFloat},       {"float2", kInputFloat2},     {"float3", kInputFloat3},
                             {"float4", kInputFloat4},     {"integer", kInputInteger},   {"integer2", kInputInteger2},
                             {"integer3", kInputInteger3}, {"integer4", kInputInteger4}, {"image", kInputImage}};
const Named kNodeKinds[] = {{"constant", kNodeConstant},
                            {"gradient", kNodeGradient},
                            {"noise", kNodeNoise},
                            {"image", kNodeImageChannel},
                            {"blend", kNodeBlend}};
static_assert(sizeof(kNodeKinds) / sizeof(kNodeKinds[0]) == kNodeKindCount, "every node kind has a name");

class PackageReader
{
public:
    explicit PackageReader(const std::string& part) : m_Part(part) {}

    // Returns false so that a caller can report and fail in one return statement.
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Part, at.Mark(), message);
        return false;
    }

    template <class T> bool Scalar(const YAML::Node& node, const char* key, T& value)
    {
        const YAML::Node field = node[key];
        if (!field.IsScalar() || !YAML::convert<T>::decode(field, value))
            return Refuse(field.IsDefined() ? field : node, FormatString("'%s' is a number", key));
        return true;
    }

    // Matches the exact spelling, so "Float" is refused where "float" is known. The scalar test in
    // the loop condition sends a list or map straight to the refusal.
    bool Name(const YAML::Node& node, const char* key, const Named* names, size_t count, int32_t& value)
    {
        const YAML::Node field = node[key];
        for (size_t i = 0; field.IsScalar() && i < count; ++i)
            if (field.Scalar() == names[i].name)
            {
                value = names[i].value;
                return true;
            }
        return Refuse(field.IsDefined() ? field : node, FormatString("'%s' names no known kind", key));
    }

    // Optional, unlike Scalar: without the key the values stay as the caller set them. A short
    // list replaces only the first ones, so [1, 2] for four values leaves the last two alone. A
    // list that is too long is refused before anything is written.
    template <class T> bool List(const YAML::Node& node, const char* key, T* values, size_t count)
    {
        const YAML::Node field = node[key];
        if (!field.IsDefined())
            return true;
        if (!field.IsSequence() || field.size() > count)
            return Refuse(field, FormatString("'%s' is a list of at most %zu numbers", key, count));
        for (size_t i = 0; i < field.size(); ++i)
            if (!field[i].IsScalar() || !YAML::convert<T>::decode(field[i], values[i]))
                return Refuse(field[i], FormatString("'%s' holds numbers", key));
        return true;
    }

    // Appends to the graph as it goes, so on false it may be half filled; the caller then gives up
    // the whole package.
    bool Graph(const YAML::Node& node, ProceduralKit::Graph& graph)
    {
        if (!node.IsMap() || !node["name"].IsScalar())
            return Refuse(node, "a graph is {name, inputs, nodes, outputs}");
        graph.name = node["name"].Scalar();
        for (const YAML::Node& entry : node["inputs"])
        {
            GraphInput input;
            // The helpers report their own refusals; a name that is not a scalar is the case that
            // needs a message from here.
            if (!Scalar(entry, "uid", input.uid) ||
                !Name(entry, "type", kInputTypes, std::size(kInputTypes), input.type) || !entry["name"].IsScalar() ||
                !List(entry, "default", input.defaults, 4))
                return entry["name"].IsScalar() ? false : Refuse(entry, "an input has a name");
            input.name = entry["name"].Scalar();
            graph.inputs.push_back(input);
        }
        for (const YAML::Node& entry : node["nodes"])
        {
            GraphNode graphNode;
            // Name writes an int32_t, while the node stores its kind unsigned, hence the detour
            // through a local.
            int32_t kind = 0;
            if (!Name(entry, "kind", kNodeKinds, std::size(kNodeKinds), kind) ||
                !List(entry, "args", graphNode.args, kNodeArgCount) ||
                !List(entry, "params", graphNode.params, kNodeParamCount))
                return false;
            graphNode.kind = static_cast<uint32_t>(kind);
            graph.nodes.push_back(graphNode);
        }
        for (const YAML::Node& entry : node["outputs"])
        {
            GraphOutput output;
            if (!Scalar(entry, "uid", output.uid) || !Scalar(entry, "node", output.node))
                return false;
            // A name that is not a scalar becomes empty here, whereas for an input it is refused.
            output.name = entry["name"].IsScalar() ? entry["name"].Scalar() : std::string();
            graph.outputs.push_back(output);
        }
        return true;
    }

private:
    // Held by reference, so the part's name must outlive the reader.
    const std::string& m_Part;
};
}  // namespace

bool IsFieldOfProceduralPackage(const std::string& field) { return field == "m_PackageData"; }

bool FillSubstanceArchiveFromPackage(const std::string& part, const YAML::Node& node, SubstanceArchive& archive)
{
    PackageReader reader(part);
    if (!node.IsMap() || !node["graphs"].IsSequence())
        return reader.Refuse(node, FormatString("'%s' is {graphs: [...]}", kProceduralPackageKey));
    Package package;
    for (const YAML::Node& entry : node["graphs"])
    {
        package.graphs.emplace_back();
        if (!reader.Graph(entry, package.graphs.back()))
            return false;
    }
    const std::vector<uint8_t> bytes = WritePackage(package);
    // Graph takes node and input numbers as they come, without range tests. Reading the bytes back
    // leaves those tests to the kit's reader; the second package itself is then discarded.
    Package check;
    if (!ReadPackage(bytes.data(), bytes.size(), check))
        return reader.Refuse(node, "the package's graphs refer to inputs or nodes they cannot use");
    archive.SetPackageData(bytes.data(), bytes.size());
    return true;
}
