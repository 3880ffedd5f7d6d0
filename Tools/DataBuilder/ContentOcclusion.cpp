// Reading a scene's occlusion cells, objects and portals, and writing them
// as the settings' checked occlusion data.
#include "Tools/DataBuilder/ContentOcclusion.h"

#include <cmath>
#include <set>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Tools/DataBuilder/ContentKeyedObjects.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
using OcclusionKit::Box;

// These sets name the keys the text may give at each level. CheckKeys refuses others, so a
// misspelt key is reported instead of being read as absent.
const std::set<std::string> kOcclusionKeys = {"cells", "objects", "portals"};
const std::set<std::string> kCellKeys = {"min", "max"};
const std::set<std::string> kOcclusionObjectKeys = {"renderer", "cell", "min", "max"};
const std::set<std::string> kPortalKeys = {"portal", "cells", "min", "max"};

// A key missing from a map reads as a node whose type cannot be asked.
bool IsOfType(const YAML::Node& node, YAML::NodeType::value type) { return node.IsDefined() && node.Type() == type; }

// Reads one settings object's occlusion text. Most refusals do not stop the reading: Refuse clears
// m_Passed and the readers return a zero value in place of the bad one, so a single run reports
// many mistakes. Build looks at the flag before it writes anything.
class OcclusionText
{
public:
    // Keeps a reference to the object's part name, so the object must outlive this reader.
    OcclusionText(const ContentObject& object) : m_Part(object.part), m_Text(object.node[kOcclusionDataKey]) {}

    // Cells are read first, because ReadCell checks a cell number against the cells gathered so
    // far. Objects and portals follow, and the settings are touched only after the whole text has
    // passed.
    bool Build(SceneSettings& settings)
    {
        if (!IsOfType(m_Text, YAML::NodeType::Map))
            return Refuse(m_Text, "'occlusion' is a map of 'cells', 'objects' and 'portals'");
        CheckKeys(m_Text, kOcclusionKeys, "occlusion");
        OcclusionKit::DataDescription data;
        // m_Text is const, so looking up a missing key gives an undefined node and adds nothing to
        // the text.
        const YAML::Node cells = m_Text["cells"];
        if (!IsOfType(cells, YAML::NodeType::Sequence) || cells.size() == 0)
            return Refuse(cells.IsDefined() ? cells : m_Text, "'cells' lists the scene's cells as {min, max}");
        for (const YAML::Node& cell : cells)
        {
            CheckKeys(cell, kCellKeys, "a cell");
            data.cells.push_back(ReadBox(cell));
        }
        // The renderer count bounds the objects' 'renderer' and is also the offset of the portals'
        // numbers below.
        const int rendererCount = static_cast<int>(settings.GetStaticRenderers().size());
        for (const YAML::Node& entry : List("objects"))
        {
            CheckKeys(entry, kOcclusionObjectKeys, "an object");
            OcclusionKit::ObjectRecord object{ReadBox(entry), ReadCell(entry["cell"], data), 0};
            object.userValue =
                ReadIndex(entry["renderer"], rendererCount, "'renderer' is a position in m_PVSObjectsArray");
            data.objects.push_back(object);
        }
        const int portalCount = static_cast<int>(settings.GetPortals().size());
        for (const YAML::Node& entry : List("portals"))
        {
            CheckKeys(entry, kPortalKeys, "a portal");
            OcclusionKit::PortalRecord portal{ReadBox(entry), {0, 0}, 0};
            const YAML::Node joined = entry["cells"];
            if (!IsOfType(joined, YAML::NodeType::Sequence) || joined.size() != 2)
                Refuse(joined.IsDefined() ? joined : entry, "a portal's 'cells' are the two cells it joins");
            else
            {
                portal.cells[0] = ReadCell(joined[0], data);
                portal.cells[1] = ReadCell(joined[1], data);
                // Both ends are numbers in the same cell list, so equal numbers mean the portal
                // leads back into its own cell.
                if (portal.cells[0] == portal.cells[1])
                    Refuse(joined, "a portal joins two different cells");
            }
            // The data numbers the static renderers first, then the portals.
            portal.userValue =
                rendererCount + ReadIndex(entry["portal"], portalCount, "'portal' is a position in m_PVSPortalsArray");
            data.portals.push_back(portal);
        }
        // Placeholder values from refused entries may stand in the description by now, so it goes
        // no further once anything was refused.
        if (!m_Passed)
            return false;
        if (GetIUmbra() == nullptr)
            return Refuse(m_Text, "occlusion data needs the occlusion-culling module, which is not installed");

        // The written bytes are loaded once just for the outcome; the loaded data is freed at once
        // and the settings get the bytes.
        const std::vector<uint8_t> bytes = OcclusionKit::WriteData(data);
        OcclusionKit::LoadOutcome outcome = OcclusionKit::LoadOutcome::kUnreadable;
        OcclusionKit::FreeData(OcclusionKit::LoadData(bytes.data(), bytes.size(), &outcome));
        if (outcome != OcclusionKit::LoadOutcome::kLoaded)
            return Refuse(m_Text, "the occlusion data does not load back");
        // SetOcclusionData is followed by HasData, which is how a refusal by the settings shows
        // here.
        settings.SetOcclusionData(bytes.data(), bytes.size());
        if (!settings.HasData())
            return Refuse(m_Text, "the occlusion module refuses the occlusion data");
        return true;
    }

private:
    YAML::Node List(const char* key)
    {
        // An absent list and a refused one both come back as an empty sequence, so the caller's
        // loop simply does not run. A key written without a value is defined but is no sequence,
        // so it is refused.
        const YAML::Node list = m_Text[key];
        if (list.IsDefined() && !IsOfType(list, YAML::NodeType::Sequence))
        {
            Refuse(list, FormatString("'%s' is a list", key));
            return YAML::Node(YAML::NodeType::Sequence);
        }
        return list.IsDefined() ? list : YAML::Node(YAML::NodeType::Sequence);
    }

    Box ReadBox(const YAML::Node& entry)
    {
        // Starts zeroed, so a refused corner leaves zeros and not stray memory.
        Box box{};
        if (!IsOfType(entry, YAML::NodeType::Map))
        {
            Refuse(entry, "a box is a map with 'min' and 'max'");
            return box;
        }
        ReadPoint(entry["min"], box.min);
        ReadPoint(entry["max"], box.max);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Equal bounds pass, so a box may be flat along an axis. One report per box is enough,
            // hence the break.
            if (box.min[axis] > box.max[axis])
            {
                Refuse(entry, "a box's 'min' is not above its 'max'");
                break;
            }
        }
        return box;
    }

    void ReadPoint(const YAML::Node& node, float point[3])
    {
        const char* const axes[] = {"x", "y", "z"};
        // Three entries, together with x, y and z each being found below, leave no room for an
        // extra key.
        if (!IsOfType(node, YAML::NodeType::Map) || node.size() != 3)
        {
            Refuse(node, "a box corner is {x, y, z}");
            return;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            const YAML::Node value = node[axes[axis]];
            // YAML can spell infinity and NaN as numbers, so decoding alone is not enough. A NaN
            // would also slip through the min and max comparison in ReadBox.
            if (!IsOfType(value, YAML::NodeType::Scalar) || !YAML::convert<float>::decode(value, point[axis]) ||
                !std::isfinite(point[axis]))
                Refuse(value.IsDefined() ? value : node, "a box corner's coordinates are finite numbers");
        }
    }

    int ReadIndex(const YAML::Node& node, int count, const char* meaning)
    {
        // Valid positions run from 0 to count - 1: with a count of 4, 3 passes and 4 is refused.
        int index = -1;
        if (!IsOfType(node, YAML::NodeType::Scalar) || !YAML::convert<int>::decode(node, index) || index < 0 ||
            index >= count)
        {
            Refuse(node, FormatString("%s (0 to %d)", meaning, count - 1));
            return 0;
        }
        return index;
    }

    int32_t ReadCell(const YAML::Node& node, const OcclusionKit::DataDescription& data)
    {
        return ReadIndex(node, static_cast<int>(data.cells.size()), "a cell is a position in 'cells'");
    }

    void CheckKeys(const YAML::Node& map, const std::set<std::string>& keys, const char* where)
    {
        // Returns silently for anything but a map, since ReadBox reports the wrong type for the
        // same entry.
        if (!IsOfType(map, YAML::NodeType::Map))
            return;
        for (const auto& entry : map)
            if (keys.count(entry.first.Scalar()) == 0)
                Refuse(entry.first, FormatString("'%s' is not a key of %s", entry.first.Scalar().c_str(), where));
    }

    // An undefined node has no mark to ask for, so the report falls back to the place of the whole
    // occlusion text. The result is false each time, which lets Build return it directly.
    bool Refuse(const YAML::Node& node, const std::string& message)
    {
        ReportTextError(m_Part, node.IsDefined() ? node.Mark() : m_Text.Mark(), message);
        m_Passed = false;
        return false;
    }

    const std::string& m_Part;
    const YAML::Node m_Text;
    bool m_Passed = true;
};
}  // namespace

bool BuildContentOcclusion(const ContentFile& content, BuiltFile& file)
{
    return ForEachKeyedObject<SceneSettings>(
        content, file, kOcclusionDataKey, [](const ContentObject& object, const YAML::Node&, SceneSettings& settings) {
            // A fresh reader per object, so a refusal in one settings object does not mark the
            // next as failed.
            return OcclusionText(object).Build(settings);
        });
}
