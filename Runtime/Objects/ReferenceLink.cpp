#include "Runtime/Objects/ReferenceLink.h"

#include "Runtime/Objects/MessageDispatch.h"
#include "Runtime/Objects/Object.h"

void ReferenceLink::Unlink()
{
    if (m_List != nullptr)
        m_List->RemoveEntry(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void ReferenceLinkList::Link(ReferenceLink& link)
{
    link.Unlink();
    m_Entries.push_back(Entry{&link, -1});
    link.m_List = this;
    link.m_Index = static_cast<int32_t>(m_Entries.size() - 1);
}

void ReferenceLinkList::LinkLists(ReferenceLinkList& a, ReferenceLinkList& b)
{
    const int32_t formerSizeOfA = static_cast<int32_t>(a.m_Entries.size());
    a.m_Entries.push_back(Entry{&b, static_cast<int32_t>(b.m_Entries.size())});
    b.m_Entries.push_back(Entry{&a, formerSizeOfA});
}

void ReferenceLinkList::RemoveEntry(int32_t index)
{
    const int32_t last = static_cast<int32_t>(m_Entries.size()) - 1;
    if (index != last)
    {
        Entry& moved = m_Entries[static_cast<size_t>(index)];
        moved = m_Entries[static_cast<size_t>(last)];
        if (moved.IsLink())
            moved.AsLink()->m_Index = index;
        else
            moved.AsList()->m_Entries[static_cast<size_t>(moved.partnerIndex)].partnerIndex = index;
    }
    m_Entries.pop_back();
}

void ReferenceLinkList::Clear()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.IsLink())
        {
            entry.AsLink()->m_List = nullptr;
            entry.AsLink()->m_Index = -1;
        }
        else
        {
            // Removing the partner's entry may move its last entry, which can
            // point back into this list at a later index: that entry's
            // partner index is repaired, ours stays valid to read.
            entry.AsList()->RemoveEntry(entry.partnerIndex);
        }
    }
    DynamicArray<Entry> freed(m_Entries.get_memory_label());
    m_Entries.swap(freed);
}

Object* ReferenceLinkList::PartnerOwner(const Entry& entry)
{
    return entry.IsLink() ? entry.AsLink()->GetOwner() : entry.AsList()->GetOwner();
}

void ReferenceLinkList::NotifyAll(const MessageDescriptor& message)
{
    // A receiver may unlink itself or any other partner, which reorders the
    // live entries; walking a snapshot and checking membership by address
    // (without touching a partner that may be gone) reaches each remaining
    // partner exactly once.
    DynamicArray<void*> partners(m_Entries.get_memory_label());
    partners.reserve(m_Entries.size());
    for (const Entry& entry : m_Entries)
        partners.push_back(entry.partner);

    for (size_t i = partners.size(); i-- > 0;)
    {
        for (const Entry& entry : m_Entries)
        {
            if (entry.partner != partners[i])
                continue;
            if (Object* owner = PartnerOwner(entry))
            {
                MessageData data;
                SendMessageToObject(*owner, message, data);
            }
            break;
        }
    }
}
