// A pass over the parser's events before the text becomes nodes: the node
// tree no longer shows duplicate keys, anchors or aliases.
#include "Tools/DataBuilder/StrictYaml.h"

#include <set>
#include <sstream>
#include <vector>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
class StrictnessCheck : public YAML::EventHandler
{
public:
    explicit StrictnessCheck(const std::string& fileName) : m_FileName(fileName) {}

    bool Passed() const { return m_Passed; }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Node(mark, "", anchor, nullptr); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override
    {
        Refuse(mark, "aliases are not allowed in content");
        Node(mark, "", YAML::NullAnchor, nullptr);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor, const std::string& value) override
    {
        Node(mark, tag, anchor, &value);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override
    {
        Node(mark, tag, anchor, nullptr);
        m_Open.push_back(Collection{false, true, {}});
    }
    void OnSequenceEnd() override { m_Open.pop_back(); }
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override
    {
        Node(mark, tag, anchor, nullptr);
        m_Open.push_back(Collection{true, true, {}});
    }
    void OnMapEnd() override { m_Open.pop_back(); }

private:
    struct Collection
    {
        bool isMap;
        bool expectingKey;
        std::set<std::string> keys;
    };

    // Every node, in document order; scalar is null for other nodes.
    void Node(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor, const std::string* scalar)
    {
        if (anchor != YAML::NullAnchor)
            Refuse(mark, "anchors are not allowed in content");
        // "?" marks a plain node and "!" a quoted scalar: neither is a tag.
        // Byte blocks (font files) are written as one binary scalar.
        if (!tag.empty() && tag != "?" && tag != "!" && !(scalar != nullptr && tag == kBinaryTag))
            Refuse(mark, "tags are not allowed in content ('" + tag + "')");
        if (m_Open.empty() || !m_Open.back().isMap)
            return;
        Collection& map = m_Open.back();
        if (map.expectingKey && scalar != nullptr && !map.keys.insert(*scalar).second)
            Refuse(mark, "duplicate key '" + *scalar + "'");
        map.expectingKey = !map.expectingKey;
    }

    void Refuse(const YAML::Mark& mark, const std::string& message)
    {
        ReportTextError(m_FileName, mark, message);
        m_Passed = false;
    }

    const std::string& m_FileName;
    std::vector<Collection> m_Open;
    bool m_Passed = true;
};
}  // namespace

bool LoadStrictYaml(const std::string& fileName, const std::string& text, YAML::Node& root)
{
    // The library reports malformed text by throwing; nothing else here does.
    try
    {
        std::istringstream events(text);
        YAML::Parser parser(events);
        StrictnessCheck check(fileName);
        // The node tree keeps the first document only. A second one is
        // refused rather than dropped; asking for documents until there are
        // none would never end on a text of a stray "," (the library answers
        // that it handled one each time).
        parser.HandleNextDocument(check);
        if (parser.HandleNextDocument(check))
        {
            ReportTextError(fileName, YAML::Mark::null_mark(), "a content file is one YAML document");
            return false;
        }
        if (!check.Passed())
            return false;
        root = YAML::Load(text);
        return true;
    }
    catch (const YAML::Exception& error)
    {
        ReportTextError(fileName, error.mark, error.msg);
        return false;
    }
}
