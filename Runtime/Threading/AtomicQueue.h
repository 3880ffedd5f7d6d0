// AtomicQueue: an intrusive lock-free first-in-first-out list with a
// permanent dummy node at its head. Enqueue exchanges the tail and then links
// the old tail to the new node; dequeue moves the head on to the next node
// and hands back the old head node, into which it has copied the next node's
// payload. So the node a caller gets back is not the one it enqueued, but it
// carries the same payload; the enqueued node stays behind as the new dummy.
//
// Node must have `std::atomic<Node*> next` and the payload member given as
// the template argument. As with AtomicStack, node memory must stay valid
// while the queue is in use.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Threading/AtomicOps128.h"

template <class Node, class Payload, std::atomic<Payload> Node::*PayloadMember>
class AtomicQueue
{
public:
    // The dummy becomes part of the queue and is handed out by a later dequeue.
    explicit AtomicQueue(Node* dummy) : m_Tail(dummy)
    {
        dummy->next.store(nullptr, std::memory_order_relaxed);
        m_Head = MakeAtomicWord128(reinterpret_cast<uintptr_t>(dummy), 0);
    }
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    void Enqueue(Node* node) { EnqueueChain(node, node); }

    // Appends first..last, already linked through next, in one step.
    void EnqueueChain(Node* first, Node* last)
    {
        last->next.store(nullptr, std::memory_order_relaxed);
        Node* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
        // Until this store the chain is invisible to dequeuers, which then
        // see the queue end at previous.
        previous->next.store(first, std::memory_order_release);
    }

    // A node carrying the oldest payload, or null when the queue is empty.
    Node* Dequeue()
    {
        AtomicWord128 expected = AtomicLoadHalves(&m_Head);
        for (;;)
        {
            Node* head = reinterpret_cast<Node*>(static_cast<uintptr_t>(LowHalf(expected)));
            Node* next = head->next.load(std::memory_order_acquire);
            if (next == nullptr)
                return nullptr;
            // Read before the swap: once the head moves on, next may be dequeued and reused.
            const Payload payload = (next->*PayloadMember).load(std::memory_order_relaxed);
            const AtomicWord128 newHead = MakeAtomicWord128(reinterpret_cast<uintptr_t>(next), HighHalf(expected) + 1);
            if (AtomicCompareExchange128(&m_Head, newHead, &expected))
            {
                (head->*PayloadMember).store(payload, std::memory_order_relaxed);
                return head;
            }
        }
    }

private:
    alignas(16) volatile AtomicWord128 m_Head;
    // On its own cache line: enqueuers and dequeuers touch different ends.
    alignas(64) std::atomic<Node*> m_Tail;
};
