// Reference links: an asset keeps a ReferenceLinkList of the objects that use
// it, a user keeps a ReferenceLink (one asset) or a list of its own (several).
// Both sides record where their partner entry sits, so either side detaches in
// constant time. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class Object;
class ReferenceLinkList;
struct MessageDescriptor;

class ReferenceLink
{
public:
    explicit ReferenceLink(Object* owner) : m_Owner(owner) {}
    ~ReferenceLink() { Unlink(); }
    ReferenceLink(const ReferenceLink&) = delete;
    ReferenceLink& operator=(const ReferenceLink&) = delete;

    void Unlink();

    bool IsLinked() const { return m_List != nullptr; }
    Object* GetOwner() const { return m_Owner; }
    ReferenceLinkList* GetList() const { return m_List; }
    int32_t GetIndex() const { return m_Index; }

private:
    friend class ReferenceLinkList;

    Object* m_Owner;
    ReferenceLinkList* m_List = nullptr;
    int32_t m_Index = -1;
};

class ReferenceLinkList
{
public:
    // partnerIndex -1: partner is a ReferenceLink; otherwise a list, and the
    // index of the matching entry in it.
    struct Entry
    {
        void* partner;
        int32_t partnerIndex;

        bool IsLink() const { return partnerIndex == -1; }
        ReferenceLink* AsLink() const { return static_cast<ReferenceLink*>(partner); }
        ReferenceLinkList* AsList() const { return static_cast<ReferenceLinkList*>(partner); }
    };

    explicit ReferenceLinkList(Object* owner) : m_Owner(owner) {}
    // Owners clear their lists in their own clean-up; clearing here too keeps
    // a forgotten one from leaving partners that point at freed memory.
    ~ReferenceLinkList() { Clear(); }
    ReferenceLinkList(const ReferenceLinkList&) = delete;
    ReferenceLinkList& operator=(const ReferenceLinkList&) = delete;

    void Link(ReferenceLink& link);
    static void LinkLists(ReferenceLinkList& a, ReferenceLinkList& b);
    void Clear();
    void Reserve(size_t count) { m_Entries.reserve(count); }

    // Sends the message to the owner of every partner, last entry first. A
    // partner detached by an earlier receiver is skipped; none hears it twice.
    void NotifyAll(const MessageDescriptor& message);

    Object* GetOwner() const { return m_Owner; }
    size_t size() const { return m_Entries.size(); }
    size_t capacity() const { return m_Entries.capacity(); }
    const Entry& operator[](size_t index) const { return m_Entries[index]; }

private:
    friend class ReferenceLink;

    // Moves the last entry into the slot and repairs that entry's partner.
    void RemoveEntry(int32_t index);
    static Object* PartnerOwner(const Entry& entry);

    Object* m_Owner;
    DynamicArray<Entry> m_Entries;
};
