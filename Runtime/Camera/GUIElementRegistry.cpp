// The element set as a sorted array of IDs (dense, searched by halves) and
// the queue of add and remove records.
#include "Runtime/Camera/GUIElementRegistry.h"

#include <algorithm>

void GUIElementRegistry::QueueAdd(int32_t instanceID) { m_Pending.push_back(PendingRecord{true, instanceID}); }

void GUIElementRegistry::QueueRemove(int32_t instanceID) { m_Pending.push_back(PendingRecord{false, instanceID}); }

// Order matters for records of the same ID: add then remove leaves it out, remove then add leaves
// it in. Adding a present ID or removing an absent one changes nothing.
void GUIElementRegistry::Flush()
{
    for (const PendingRecord& record : m_Pending)
    {
        // The first ID not below the wanted one is both the match to test and the place to insert:
        // 5 goes before 7 in {3, 7}, which keeps the array ascending.
        int32_t* at = std::lower_bound(m_ElementIDs.begin(), m_ElementIDs.end(), record.instanceID);
        const bool present = at != m_ElementIDs.end() && *at == record.instanceID;
        if (record.add && !present)
            m_ElementIDs.insert(at, record.instanceID);
        else if (!record.add && present)
            m_ElementIDs.erase(at);
    }
    m_Pending.clear();
}

void GUIElementRegistry::Clear()
{
    m_ElementIDs.clear();
    m_Pending.clear();
}

// A view of the array's own storage, so it must not be held across a Flush or Clear.
std::span<const int32_t> GUIElementRegistry::GetElementIDs() const
{
    return std::span<const int32_t>(m_ElementIDs.data(), m_ElementIDs.size());
}

bool GUIElementRegistry::IsEmpty() const { return m_ElementIDs.empty(); }

size_t GUIElementRegistry::GetPendingCount() const { return m_Pending.size(); }

GUIElementRegistry& GetGUIElementRegistry()
{
    static GUIElementRegistry s_Registry;
    return s_Registry;
}
