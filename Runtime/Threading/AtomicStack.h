// AtomicStack: an intrusive lock-free last-in-first-out list. The head is a
// pointer paired with a tag that every successful change increments, so a
// compare-and-swap made from a stale look at the head always fails.
//
// Node must have a member `std::atomic<Node*> next`. Nodes popped from the
// stack may be read by a racing pop until that pop's compare-and-swap fails,
// so their memory must stay valid while the stack is in use (the job queue
// recycles its records and frees them only at shutdown).
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threading/AtomicOps128.h"

template <class Node>
class AtomicStack
{
public:
    AtomicStack() = default;
    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

    void Push(Node* node) { PushChain(node, node); }

    // Pushes first..last, already linked through next, in one step; first
    // ends on top.
    void PushChain(Node* first, Node* last)
    {
        AtomicWord128 expected = AtomicLoadHalves(&m_Head);
        for (;;)
        {
            last->next.store(ToNode(expected), std::memory_order_relaxed);
            if (AtomicCompareExchange128(&m_Head, Tagged(first, expected), &expected))
                return;
        }
    }

    // The top node, or null when the stack is empty.
    Node* Pop()
    {
        AtomicWord128 expected = AtomicLoadHalves(&m_Head);
        for (;;)
        {
            Node* top = ToNode(expected);
            if (top == nullptr)
                return nullptr;
            Node* next = top->next.load(std::memory_order_relaxed);
            if (AtomicCompareExchange128(&m_Head, Tagged(next, expected), &expected))
                return top;
        }
    }

    // Takes the whole stack: its top node, linked to the rest, or null.
    Node* PopAll()
    {
        AtomicWord128 expected = AtomicLoadHalves(&m_Head);
        for (;;)
        {
            Node* top = ToNode(expected);
            if (top == nullptr)
                return nullptr;
            if (AtomicCompareExchange128(&m_Head, Tagged(nullptr, expected), &expected))
                return top;
        }
    }

private:
    static Node* ToNode(AtomicWord128 head) { return reinterpret_cast<Node*>(static_cast<uintptr_t>(LowHalf(head))); }

    // The new head: the node with the tag of the old head plus one.
    static AtomicWord128 Tagged(Node* node, AtomicWord128 oldHead)
    {
        return MakeAtomicWord128(reinterpret_cast<uintptr_t>(node), HighHalf(oldHead) + 1);
    }

    alignas(16) volatile AtomicWord128 m_Head = 0;
};
