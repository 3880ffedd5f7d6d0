// The mixer description's names resolved into the constant's indices, and
// the player's own check of the result.
#include "Tools/DataBuilder/AudioMixerSource.h"

#include <algorithm>
#include <map>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

namespace
{
using namespace audiomixer;

// Builds an audio mixer's constant from its YAML description, turning each name in the text into
// an index into the constant's arrays. The sections are read in a fixed order, groups, values,
// effects, snapshots and exposed names, because the later ones look up names that the earlier ones
// collected. Any refusal is reported at its place in the text and stops the reading. A constant
// that was not read to its end is destroyed; a finished one is handed to the mixer and then
// checked against the player's rules.
constexpr float kDefaultVolume = 0.0f;
constexpr float kDefaultPitch = 1.0f;

const std::map<std::string, int32_t> kNamedEffectTypes = {{"Duck Volume", kEffectDuckVolume},
                                                          {"Receive", kEffectReceive},
                                                          {"Send", kEffectSend},
                                                          {"EmbeddedFader", kEffectEmbeddedFader}};

// The node, or an empty list for a key the text leaves out.
YAML::Node OrEmpty(const YAML::Node& node) { return node.IsDefined() ? node : YAML::Node(YAML::NodeType::Sequence); }

// Serves one description: the collected names are never cleared, so a second Fill on the same
// object would find those of the first. It keeps references to the part name and the mixer, which
// must outlive it.
class MixerDescription
{
public:
    MixerDescription(const std::string& part, AudioMixer& mixer)
        : m_Part(part), m_Mixer(mixer), m_Allocator(mixer.GetAllocator())
    {}

    bool Fill(const YAML::Node& description)
    {
        if (!description.IsMap())
            return Refuse(description, "a mixer description is a map");
        static const char* const kKeys[] = {"groups", "effects", "values", "snapshots", "exposed", "plugins"};
        // Keys are checked before anything is allocated, so a misspelled section is refused
        // instead of being silently left out.
        for (const auto& entry : description)
            if (std::find(std::begin(kKeys), std::end(kKeys), entry.first.Scalar()) == std::end(kKeys))
                return Refuse(entry.first, FormatString("'%s' is no part of a mixer", entry.first.Scalar().c_str()));
        // Kept as the place to report when the faulty node itself is missing from the text.
        m_Description = description;
        m_Constant = CreateAudioMixerConstant(m_Allocator);
        // The chain stops at the first section that fails. Its order matters: effects and
        // snapshots look up values, and the groups' own volumes and pitches must come before the
        // named values in the list.
        const bool filled = ReadGroups(description["groups"]) && ReadValues(description["values"]) &&
                            ReadEffects(description["effects"], description["plugins"]) &&
                            ReadSnapshots(description["snapshots"]) && ReadExposed(description["exposed"]);
        if (!filled)
        {
            // The mixer has not been given the constant yet, so it has to be freed here.
            DestroyAudioMixerConstant(m_Constant, m_Allocator);
            return false;
        }
        // From here on the constant is the mixer's, which is why a failed check below reports and
        // returns false but does not destroy it.
        m_Mixer.AdoptConstant(m_Constant);
        if (const char* broken = CheckAudioMixerConstant(*m_Constant))
            return Refuse(description, FormatString("the mixer's constant breaks a rule: %s", broken));
        return true;
    }

private:
    // Returns false in every case, so a caller can report and give up in one statement.
    bool Refuse(const YAML::Node& at, const std::string& message)
    {
        ReportTextError(m_Part, at.Mark(), message);
        return false;
    }

    // Copies a plain vector into one of the constant's arrays, with memory from the mixer's
    // allocator. An empty vector is fine and sizes the array to 0.
    template <class T> bool Store(OffsetPtrArray<T>& array, const std::vector<T>& values, const YAML::Node& at)
    {
        if (!array.Resize(m_Allocator, uint32_t(values.size())))
            return Refuse(at, "the mixer's arrays cannot be allocated");
        for (uint32_t i = 0; i < values.size(); ++i)
            array[i] = values[i];
        return true;
    }

    // Packs the names into one buffer, each closed by a zero byte: Master and Music become 7 + 6 =
    // 13 bytes. A name is found again by counting terminators, so the order must match the array
    // that the names belong to.
    bool StoreNames(OffsetPtrArray<char>& buffer, const std::vector<std::string>& names, const YAML::Node& at)
    {
        std::vector<char> bytes;
        for (const std::string& name : names)
        {
            bytes.insert(bytes.end(), name.begin(), name.end());
            bytes.push_back('\0');
        }
        return Store(buffer, bytes, at);
    }

    bool Name(const YAML::Node& entry, std::string& name)
    {
        const YAML::Node given = entry["name"];
        if (!given.IsDefined() || !given.IsScalar() || given.Scalar().empty())
            return Refuse(entry, "every entry needs a 'name'");
        name = given.Scalar();
        return true;
    }

    bool Number(const YAML::Node& node, float& value)
    {
        // decode answers false for text that is no number, where as would throw, so the mistake
        // can be reported at its place.
        if (!node.IsDefined() || !node.IsScalar() || !YAML::convert<float>::decode(node, value))
            return Refuse(node, "a number is expected here");
        return true;
    }

    // The index of a name that `names` lists; false, reported, for any other.
    bool Find(const std::vector<std::string>& names, const YAML::Node& node, const char* what, uint32_t& index)
    {
        // An entry that is missing or is no plain text cannot be looked up; it is reported at the
        // whole description with an empty name.
        const bool named = node.IsDefined() && node.IsScalar();
        const auto found = named ? std::find(names.begin(), names.end(), node.Scalar()) : names.end();
        if (found == names.end())
            return Refuse(named ? node : m_Description,
                          FormatString("no %s is named '%s'", what, named ? node.Scalar().c_str() : ""));
        // Written only on success, so a caller's default survives a refusal. If a name occurs
        // twice in the list, the first one is taken.
        index = uint32_t(found - names.begin());
        return true;
    }

    // Grows the two lists together, so a value's index finds both its name and its default.
    void AddValue(const std::string& name, float value)
    {
        m_ValueNames.push_back(name);
        m_Defaults.push_back(value);
    }

    // Reads the groups and creates two values for each. Group g therefore owns values 2g and 2g +
    // 1: the third group has its volume at 4 and its pitch at 5. ReadValues relies on these being
    // in place first.
    bool ReadGroups(const YAML::Node& groups)
    {
        if (!groups.IsDefined() || !groups.IsSequence() || groups.size() == 0)
            return Refuse(m_Description, "a mixer needs a list of 'groups'");
        std::vector<GroupConstant> constants;
        std::vector<GUID> guids;
        for (const YAML::Node& entry : groups)
        {
            std::string name;
            if (!Name(entry, name))
                return false;
            GroupConstant group;
            // The first group may not name a parent and keeps the default parent index; every
            // later one must name one.
            if (!m_GroupNames.empty() || entry["parent"].IsDefined())
            {
                uint32_t parent = 0;
                if (m_GroupNames.empty())
                    return Refuse(entry["parent"], "the first group is the master and has no parent");
                // The current group's name is not in the list yet, so a parent has a lower index
                // than its child, and neither a group below itself nor a loop can be described.
                if (!Find(m_GroupNames, entry["parent"], "earlier group", parent))
                    return false;
                group.parentConstantIndex = int32_t(parent);
            }
            const YAML::Node guid = entry["guid"];
            GUID stored{};
            if (!guid.IsDefined() || !guid.IsSequence() || guid.size() != 4)
                return Refuse(entry, "every group needs a 'guid' of four numbers");
            // A GUID is stored as four 32-bit words; decoding fails for a word that is negative or
            // too large.
            for (size_t word = 0; word < 4; ++word)
                if (!YAML::convert<uint32_t>::decode(guid[word], stored.data[word]))
                    return Refuse(guid[word], "a GUID word is a number from 0 to 4294967295");
            // The index is the list's size before the value is added, so it has to be taken ahead
            // of AddValue.
            group.volumeIndex = uint32_t(m_ValueNames.size());
            AddValue(name + " Volume", kDefaultVolume);
            group.pitchIndex = uint32_t(m_ValueNames.size());
            AddValue(name + " Pitch", kDefaultPitch);
            // A flag left out of the text is false. The test for presence comes first because
            // converting a missing node throws.
            group.mute = entry["mute"].IsDefined() && entry["mute"].as<bool>();
            group.solo = entry["solo"].IsDefined() && entry["solo"].as<bool>();
            group.bypassEffects = entry["bypassEffects"].IsDefined() && entry["bypassEffects"].as<bool>();
            m_GroupNames.push_back(name);
            constants.push_back(group);
            guids.push_back(stored);
        }
        // The three arrays run in parallel: entry i of each belongs to group i.
        return Store(m_Constant->groups, constants, groups) && Store(m_Constant->groupGUIDs, guids, groups) &&
               StoreNames(m_Constant->groupNameBuffer, m_GroupNames, groups);
    }

    // Appends the description's own values after those of the groups, so with two groups the first
    // one gets index 4. The section may be missing.
    bool ReadValues(const YAML::Node& values)
    {
        if (!values.IsDefined())
            return true;
        if (!values.IsMap())
            return Refuse(values, "'values' maps each value's name to its default");
        for (const auto& entry : values)
        {
            float value = 0.0f;
            // The list already holds the groups' values, so a name such as Music Volume is refused
            // here if a group called Music exists.
            if (std::find(m_ValueNames.begin(), m_ValueNames.end(), entry.first.Scalar()) != m_ValueNames.end())
                return Refuse(entry.first, FormatString("the value '%s' is named twice", entry.first.Scalar().c_str()));
            if (!Number(entry.second, value))
                return false;
            AddValue(entry.first.Scalar(), value);
        }
        return true;
    }

    // Resolves a type in three steps: a built-in name, then a name from the plug-in list, then a
    // plain number. A plug-in that shares a built-in name can therefore not be reached by it.
    bool EffectType(const YAML::Node& type, const std::vector<std::string>& plugins, int32_t& stored)
    {
        if (!type.IsDefined() || !type.IsScalar())
            return Refuse(m_Description, "every effect needs a 'type'");
        const auto named = kNamedEffectTypes.find(type.Scalar());
        if (named != kNamedEffectTypes.end())
        {
            stored = named->second;
            return true;
        }
        const auto plugin = std::find(plugins.begin(), plugins.end(), type.Scalar());
        if (plugin != plugins.end())
        {
            // A plug-in's type is its place in the list on top of the first plug-in type, so the
            // third one gets kEffectFirstPlugin + 2. Reordering the list changes the stored types.
            stored = kEffectFirstPlugin + int32_t(plugin - plugins.begin());
            return true;
        }
        // Numbers from kEffectFirstPlugin upwards are refused, so a plug-in can be chosen only by
        // a name in the list.
        if (!YAML::convert<int32_t>::decode(type, stored) || stored < 1 || stored >= kEffectFirstPlugin)
            return Refuse(type, FormatString("'%s' is no effect type", type.Scalar().c_str()));
        return true;
    }

    // Reads the effects in two passes: first all names, then the entries, so that a send may
    // target an effect that stands further down. Group and value names must be complete by now.
    bool ReadEffects(const YAML::Node& effects, const YAML::Node& pluginList)
    {
        std::vector<std::string> plugins;
        if (pluginList.IsDefined())
        {
            if (!pluginList.IsSequence())
                return Refuse(pluginList, "'plugins' lists the plug-in effects' names");
            for (const YAML::Node& plugin : pluginList)
                plugins.push_back(plugin.Scalar());
        }
        // Stored before the effects are looked at, so the plug-in names are kept even when the
        // mixer has no effects.
        if (!StoreNames(m_Constant->pluginEffectNameBuffer, plugins, m_Description))
            return false;
        if (!effects.IsDefined())
            return Store(m_Constant->effectGUIDs, std::vector<GUID>(), m_Description);
        if (!effects.IsSequence())
            return Refuse(effects, "'effects' is a list");
        std::vector<std::string> names;
        for (const YAML::Node& entry : effects)
        {
            std::string name;
            if (!Name(entry, name))
                return false;
            names.push_back(name);
        }
        // The effects are sized once and then filled in place, because each holds a parameter
        // array of its own that is allocated along the way.
        if (!m_Constant->effects.Resize(m_Allocator, uint32_t(names.size())))
            return Refuse(effects, "the mixer's arrays cannot be allocated");
        std::vector<GUID> guids;
        // The latest effect seen in each group, or kNoIndex while there is none.
        std::vector<uint32_t> lastOfGroup(m_GroupNames.size(), kNoIndex);
        for (uint32_t e = 0; e < names.size(); ++e)
        {
            const YAML::Node entry = effects[e];
            EffectConstant& effect = m_Constant->effects[e];
            // The group must be resolved before the lines below use its index to reach into
            // lastOfGroup.
            if (!EffectType(entry["type"], plugins, effect.type) ||
                !Find(m_GroupNames, entry["group"], "group", effect.groupConstantIndex))
                return false;
            // The target and the wet value are optional and keep the constant's defaults when left
            // out; a name that is given but unknown is an error.
            if (entry["target"].IsDefined() && !Find(names, entry["target"], "effect", effect.sendTargetEffectIndex))
                return false;
            if (entry["wet"].IsDefined() && !Find(m_ValueNames, entry["wet"], "value", effect.wetMixLevelIndex))
                return false;
            effect.bypass = entry["bypass"].IsDefined() && entry["bypass"].as<bool>();
            // Chains the effects of one group in text order. If effects 0 and 2 are in group 1 and
            // effect 1 is in group 0, their previous effects are none, 0 for effect 2, and none
            // for effect 1.
            effect.prevEffectIndex = lastOfGroup[effect.groupConstantIndex];
            lastOfGroup[effect.groupConstantIndex] = e;
            std::vector<uint32_t> parameters;
            // The order of the list is kept, since a parameter is known only by its position.
            for (const YAML::Node& parameter : OrEmpty(entry["parameters"]))
            {
                uint32_t index = 0;
                if (!Find(m_ValueNames, parameter, "value", index))
                    return false;
                parameters.push_back(index);
            }
            if (!Store(effect.parameterIndices, parameters, entry))
                return false;
            // Depends on the type resolved above; the constant carries the total over all effects.
            if (EffectNeedsSideChainBuffer(effect.type))
                ++m_Constant->numSideChainBuffers;
            // The text gives effects no GUID, so one is made from the position: the first gets 1
            // in its first word. They are distinct within the list but shift when effects are
            // reordered.
            guids.push_back(GUID{{e + 1, 0, 0, 0}});
        }
        return Store(m_Constant->effectGUIDs, guids, m_Description);
    }

    // Reads the snapshots, at least one of them. Each is stored with a full set of values, so this
    // must run after the last value has been added.
    bool ReadSnapshots(const YAML::Node& snapshots)
    {
        if (!snapshots.IsDefined() || !snapshots.IsSequence() || snapshots.size() == 0)
            return Refuse(m_Description, "a mixer needs a list of 'snapshots'");
        if (!m_Constant->snapshots.Resize(m_Allocator, uint32_t(snapshots.size())))
            return Refuse(snapshots, "the mixer's arrays cannot be allocated");
        std::vector<std::string> names;
        std::vector<GUID> guids;
        for (uint32_t s = 0; s < snapshots.size(); ++s)
        {
            const YAML::Node entry = snapshots[s];
            std::string name;
            if (!Name(entry, name))
                return false;
            SnapshotConstant& snapshot = m_Constant->snapshots[s];
            snapshot.nameHash = MixerNameHash(name);
            // Starts from the defaults, so the text lists only what differs. With the groups
            // Master and Music the defaults are 0, 1, 0, 1, and setting Music Volume to -6 gives
            // 0, 1, -6, 1.
            std::vector<float> values = m_Defaults;
            for (const auto& given : OrEmpty(entry["values"]))
            {
                uint32_t index = 0;
                // The name is looked up first; only if it is found does the number go to its
                // index.
                if (!Find(m_ValueNames, given.first, "value", index) || !Number(given.second, values[index]))
                    return false;
            }
            std::vector<uint32_t> indices;
            std::vector<uint32_t> types;
            // Only the values named here get an entry. The two lists are parallel: type i applies
            // to the value at index i.
            for (const auto& transition : OrEmpty(entry["transitions"]))
            {
                uint32_t index = 0;
                uint32_t type = 0;
                if (!Find(m_ValueNames, transition.first, "value", index))
                    return false;
                if (!YAML::convert<uint32_t>::decode(transition.second, type))
                    return Refuse(transition.second, "a transition type is a number");
                indices.push_back(index);
                types.push_back(type);
            }
            if (!Store(snapshot.values, values, entry) || !Store(snapshot.transitionIndices, indices, entry) ||
                !Store(snapshot.transitionTypes, types, entry))
                return false;
            names.push_back(name);
            // Made from the position as for the effects, starting at 1.
            guids.push_back(GUID{{s + 1, 0, 0, 0}});
        }
        return Store(m_Constant->snapshotGUIDs, guids, snapshots) &&
               StoreNames(m_Constant->snapshotNameBuffer, names, snapshots);
    }

    // Stores each exposed value as the hash of its name and, at the same position in a second
    // array, its index. Only existing values can be exposed; without the section both arrays are
    // stored empty.
    bool ReadExposed(const YAML::Node& exposed)
    {
        std::vector<uint32_t> hashes;
        std::vector<uint32_t> indices;
        if (exposed.IsDefined())
        {
            if (!exposed.IsSequence())
                return Refuse(exposed, "'exposed' lists the names of values scripts may set");
            for (const YAML::Node& name : exposed)
            {
                uint32_t index = 0;
                if (!Find(m_ValueNames, name, "value", index))
                    return false;
                hashes.push_back(MixerNameHash(name.Scalar()));
                indices.push_back(index);
            }
        }
        return Store(m_Constant->exposedParameterNames, hashes, m_Description) &&
               Store(m_Constant->exposedParameterIndices, indices, m_Description);
    }

    const std::string& m_Part;
    AudioMixer& m_Mixer;
    kinetra::memory::Allocator& m_Allocator;
    // Owned by this object from its creation in Fill until the mixer adopts it; null before that.
    AudioMixerConstant* m_Constant = nullptr;
    YAML::Node m_Description;
    std::vector<std::string> m_GroupNames;
    std::vector<std::string> m_ValueNames;
    // Parallel to m_ValueNames, and the starting point of every snapshot.
    std::vector<float> m_Defaults;
};
}  // namespace

bool FillAudioMixerFromDescription(const std::string& part, const YAML::Node& description, AudioMixer& mixer)
{
    // The reader lives for this one call only, so no names carry over from one mixer to the next.
    return MixerDescription(part, mixer).Fill(description);
}
