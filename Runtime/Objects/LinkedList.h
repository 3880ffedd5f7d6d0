// An intrusive circular doubly linked list with a sentinel head. A node knows
// its owner and is unlinked (both links null) when in no list.
#pragma once

template <class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { RemoveFromList(); }

    bool IsInList() const { return m_Prev != nullptr; }
    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = nullptr;
    }

    // Links this node before the other (at the end when the other is a head).
    void InsertBefore(ListNode& other)
    {
        RemoveFromList();
        m_Next = &other;
        m_Prev = other.m_Prev;
        other.m_Prev->m_Next = this;
        other.m_Prev = this;
    }

private:
    template <class>
    friend class List;

    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

template <class T>
class List
{
public:
    using Node = ListNode<T>;

    List() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    // Members are let go, so none points at a freed head.
    ~List() { UnlinkAll(); }

    bool empty() const { return m_Head.m_Next == &m_Head; }
    Node* begin() { return m_Head.m_Next; }
    Node* end() { return &m_Head; }
    Node& front() { return *m_Head.m_Next; }
    void push_back(Node& node) { node.InsertBefore(m_Head); }

    // Moves all of the other list's nodes, in order, to the end of this one.
    void SpliceToBack(List& other)
    {
        if (other.empty())
            return;
        Node* first = other.m_Head.m_Next;
        Node* last = other.m_Head.m_Prev;
        other.m_Head.m_Prev = other.m_Head.m_Next = &other.m_Head;
        first->m_Prev = m_Head.m_Prev;
        m_Head.m_Prev->m_Next = first;
        last->m_Next = &m_Head;
        m_Head.m_Prev = last;
    }

    void UnlinkAll()
    {
        while (!empty())
            front().RemoveFromList();
    }

private:
    Node m_Head;
};
