#ifndef TVK2_LIST_H
#define TVK2_LIST_H

#include "tvk2/error.h"
#include "tvk2/objectstream.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TVK_LIST_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define TVK_LIST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define TVK_LIST_POISON(p, n) ((void)(p), (void)(n))
#define TVK_LIST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace TVK {

template <class T>
struct ListNode {
    explicit ListNode(const T& v) : next(nullptr), prev(nullptr), value(v) {}

    ListNode* next;
    ListNode* prev;
    T value;
};

// The program's sequence container: a reference-counted doubly linked list
// that owns its nodes and the values in them (raw-pointer elements are only
// stored; deleteAll deletes what they point to). Indexed access is the normal
// way to walk it: the last looked-up node is cached, so a forward walk by
// index costs one step per element, while a backward one restarts from the
// head every time. Anything that links, unlinks or reorders nodes drops the
// cache; set and swap keep it.
//
// Persists as the "Lst" record: tag 01 74 73 4C, int32 count, then each
// element in its type's form (persistElementTo / persistElementFrom).
//
// A second cursor (iterStart, getCurrent, iterNext, iterRemove) walks the
// list while removing from it. Taking the cursor's node out by any means
// moves the cursor to the following node.
//
// Nodes come from blocks the list allocates for itself, each holding up to
// 4096 nodes (fewer for large elements), so that a list's nodes lie near each
// other however the heap is used meanwhile. A node taken out is kept for the
// next insert; the blocks are given back by clear and by the list's end. Node
// addresses never move.
template <class T>
class List : public RefCountedObject {
public:
    typedef ListNode<T> Node;

    List() { reset(); }
    explicit List(const T& value)
    {
        reset();
        append(value);
    }
    List(const T& a, const T& b)
    {
        reset();
        append(a);
        append(b);
    }
    // A copy has its own nodes and nobody holding it.
    List(const List& other) : RefCountedObject()
    {
        reset();
        assign(other);
    }
    List(List&& other) noexcept : RefCountedObject()
    {
        reset();
        steal(other);
    }
    ~List() override { clear(); }

    List& operator=(const List& other)
    {
        assign(other);
        return *this;
    }
    List& operator=(List&& other) noexcept
    {
        if (this != &other) {
            clear();
            steal(other);
        }
        return *this;
    }

    int32_t size() const { return m_nCount; }
    int32_t getLength() const { return m_nCount; }
    bool isEmpty() const { return m_nCount == 0; }

    Node* getHead() const { return m_pHead; }
    Node* getTail() const { return m_pTail; }

    // A null node inserts at the front.
    Node* insertAfter(Node* node, const T& value)
    {
        Node* n = makeNode(value);
        n->prev = node;
        n->next = node ? node->next : m_pHead;
        if (n->next)
            n->next->prev = n;
        else
            m_pTail = n;
        if (node)
            node->next = n;
        else
            m_pHead = n;
        ++m_nCount;
        m_nCachedIndex = -1;
        return n;
    }
    Node* append(const T& value) { return insertAfter(m_pTail, value); }
    Node* prepend(const T& value) { return insertAfter(nullptr, value); }
    // An index past the end reports i - 1, the index actually looked up.
    Node* insertAt(int32_t i, const T& value)
    {
        return i == 0 ? prepend(value) : insertAfter(nodeAt(i - 1), value);
    }

    Node* nodeAt(int32_t i) const
    {
        if (i < 0 || i >= m_nCount)
            throwIndexError(i, m_nCount);
        if (m_nCachedIndex >= 0 && i == m_nCachedIndex + 1) {
            Node* n = stepFrom(m_pCached);
            m_pCached = n;
            m_nCachedIndex = i;
            return n;
        }
        Node* n;
        int32_t steps;
        if (m_nCachedIndex < 0 || i < m_nCachedIndex) {
            n = m_pHead;
            steps = i;
        } else {
            n = m_pCached;
            steps = i - m_nCachedIndex;
        }
        while (steps-- > 0)
            n = n->next;
        m_pCached = n;
        m_nCachedIndex = i;
        return n;
    }
    Node* getNode(int32_t i) const
    {
        TVK_TRACE();
        return nodeAt(i);
    }

    T at(int32_t i) const { return nodeAt(i)->value; }
    T first() const
    {
        if (!m_pHead)
            throwIndexError(0, 0);
        return m_pHead->value;
    }
    T last() const
    {
        if (!m_pTail)
            throwIndexError(0, 0);
        return m_pTail->value;
    }
    void set(int32_t i, const T& value) { nodeAt(i)->value = value; }
    // Exchanges values; the nodes, and so the cache, stay in place.
    void swap(int32_t i, int32_t j)
    {
        if (i == j)
            return;
        T& a = nodeAt(i)->value;
        T& b = nodeAt(j)->value;
        T tmp(std::move(a));
        a = std::move(b);
        b = std::move(tmp);
    }
    // Equality is the element type's ==: text for strings, identity for
    // pointers and smart pointers.
    int32_t indexOf(const T& value) const
    {
        int32_t i = 0;
        for (Node* n = m_pHead; n; n = n->next, ++i) {
            if (n->value == value)
                return i;
        }
        return -1;
    }

    T takeNode(Node* node)
    {
        TVK_ASSERT(node);
        if (node == m_pIter)
            m_pIter = node->next;
        if (node->prev)
            node->prev->next = node->next;
        else
            m_pHead = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            m_pTail = node->prev;
        --m_nCount;
        m_nCachedIndex = -1;
        T value(std::move(node->value));
        dropNode(node);
        return value;
    }
    T takeAt(int32_t i) { return takeNode(nodeAt(i)); }
    T takeFirst()
    {
        if (!m_pHead)
            throwIndexError(0, 0);
        return takeNode(m_pHead);
    }
    void clear()
    {
        for (Node* n = m_pHead; n; n = n->next)
            n->value.~T();
        releaseBlocks();
        m_pHead = m_pTail = m_pIter = m_pCached = nullptr;
        m_nCount = 0;
        m_nCachedIndex = -1;
    }
    // For raw-pointer elements: deletes each pointed object (nulls skipped)
    // through its own destructor, then empties the list.
    void deleteAll()
    {
        static_assert(std::is_pointer_v<T>, "List::deleteAll needs raw-pointer elements");
        for (Node* n = m_pHead; n; n = n->next)
            delete n->value;
        clear();
    }

    void assign(const List& other)
    {
        if (&other == this)
            return;
        clear();
        appendAll(other);
    }
    // The count is taken first, so appending a list to itself doubles it once.
    void appendAll(const List& other)
    {
        Node* n = other.m_pHead;
        for (int32_t left = other.m_nCount; left > 0; --left, n = n->next)
            append(n->value);
    }
    void prependAll(const List& other)
    {
        Node* n = other.m_pTail;
        for (int32_t left = other.m_nCount; left > 0; --left, n = n->prev)
            prepend(n->value);
    }
    void reverse()
    {
        for (Node* n = m_pHead; n; n = n->prev)
            std::swap(n->next, n->prev);
        std::swap(m_pHead, m_pTail);
        m_nCachedIndex = -1;
    }

    // Bottom-up merge sort that relinks the nodes in place. less(a, b) says
    // whether a goes before b. On a tie the right run's node is taken first,
    // so equal elements come out in reverse order: NOT stable, and callers
    // rely on that order.
    template <class Less>
    void sortBy(Less less)
    {
        if (!m_pHead)
            return;
        for (int32_t run = 1;; run *= 2) {
            Node* p = m_pHead;
            m_pHead = m_pTail = nullptr;
            int32_t merges = 0;
            while (p) {
                ++merges;
                Node* q = p;
                int32_t pLeft = 0;
                while (pLeft < run && q) {
                    ++pLeft;
                    q = q->next;
                }
                int32_t qLeft = run;
                while (pLeft > 0 || (qLeft > 0 && q)) {
                    Node* e;
                    if (pLeft == 0 || (qLeft > 0 && q &&
                                       !less(static_cast<const T&>(p->value),
                                             static_cast<const T&>(q->value)))) {
                        e = q;
                        q = q->next;
                        --qLeft;
                    } else {
                        e = p;
                        p = p->next;
                        --pLeft;
                    }
                    e->prev = m_pTail;
                    if (m_pTail)
                        m_pTail->next = e;
                    else
                        m_pHead = e;
                    m_pTail = e;
                }
                p = q;
            }
            m_pTail->next = nullptr;
            if (merges <= 1)
                break;
        }
        m_nCachedIndex = -1;
    }
    void sort()
    {
        sortBy([](const T& a, const T& b) { return a < b; });
    }

    // The iteration cursor. It stands past the end after construction and
    // clear; appending does not bring it back.
    void iterStart() { m_pIter = m_pHead; }
    bool iterAtEnd() const { return m_pIter == nullptr; }
    T& getCurrent()
    {
        if (!m_pIter)
            TVK_THROW(BadStateException, "List::getCurrent : no current item");
        return m_pIter->value;
    }
    void iterNext()
    {
        if (m_pIter)
            m_pIter = m_pIter->next;
    }
    // Takes the current element out and returns it; the cursor moves on to
    // the following node.
    T iterRemove()
    {
        if (!m_pIter)
            TVK_THROW(BadStateException, "List::iterRemove : no current item");
        return takeNode(m_pIter);
    }

    static const int32_t PERSIST_TAG = 0x0174734C;  // "Lst", version 1

    void persistTo(ObjectStreamer& streamer) const
    {
        TVK_TRACE();
        streamer.writeInt(PERSIST_TAG);
        streamer.writeInt(m_nCount);
        for (Node* n = m_pHead; n; n = n->next)
            persistElementTo(streamer, n->value);
    }
    // Empties the list first. On a damaged record the elements read before
    // the fault stay appended. A count is trusted only as far as the data
    // goes: reading stops with BadStreamFormatException when it runs out.
    void persistFrom(ObjectStreamer& streamer)
    {
        persistFrom(streamer, [](ObjectStreamer& s, T& value) { persistElementFrom(s, value); });
    }
    // The same record with each element read by readElement(streamer, T&):
    // for readers that must know what each element brought in.
    template <class ReadElement>
    void persistFrom(ObjectStreamer& streamer, ReadElement readElement)
    {
        TVK_TRACE();
        clear();
        int32_t tag = 0;
        streamer.readInt(tag);
        if ((tag & 0xFFFFFF) != (PERSIST_TAG & 0xFFFFFF))
            TVK_THROW(BadStreamFormatException, "List::persistFrom : bad stream format\n");
        if ((tag >> 24) != 1)
            TVK_THROW(BadStreamFormatException, "List::persistFrom : unknown format version\n");
        int32_t count = 0;
        streamer.readInt(count);
        if (count < 0 || streamer.endOfData())
            TVK_THROWF(BadStreamFormatException, "List::persistFrom : bad element count %d\n", count);
        for (int32_t i = 0; i < count; ++i) {
            T value{};
            readElement(streamer, value);
            // Appended even when cut short, so that an object it points to
            // stays reachable for the caller to delete.
            append(value);
            if (streamer.endOfData())
                TVK_THROWF(BadStreamFormatException,
                           "List::persistFrom : data ends in element %d of %d\n", i, count);
        }
    }

private:
    [[noreturn]] __attribute__((noinline, cold)) static void throwIndexError(int32_t i, int32_t count)
    {
        TVK_THROWF(FatalErrorException, "List index out of range : %d (have %d)", i, count);
    }

    // n->next, for the walk by index. Appended nodes mostly sit in the
    // following slot of their block, so when the link says so the step
    // returns n + 1, worked out without waiting for the link's load: the next
    // element's load can start at once instead of after it. The empty asm
    // hides that the two are equal, so that the compiler neither returns the
    // loaded link nor turns the branch into a conditional move, either of
    // which would chain every step to the load again. A list whose order
    // jumps about its blocks (sorted, or reusing taken-out nodes) pays a
    // mispredicted branch where the pattern changes.
    static Node* stepFrom(Node* n)
    {
        Node* next = n->next;
        bool adjacent = next == n + 1;
        asm("" : "+r"(adjacent));
        if (__builtin_expect(!adjacent, 0)) {
            asm volatile("" : "+r"(next));
            return next;
        }
        return n + 1;
    }

    void reset()
    {
        m_pHead = m_pTail = m_pIter = m_pCached = nullptr;
        m_nCount = 0;
        m_nCachedIndex = -1;
        m_pBlocks = nullptr;
        m_pSpare = nullptr;
        m_nFresh = 0;
    }

    // A block: its header, then room for capacity nodes. The newest block is
    // first; nodes not yet handed out are at its end (m_nFresh of them).
    struct Block {
        Block* next;
        int32_t capacity;
    };
    static constexpr int32_t FIRST_BLOCK = 4;
    // Few block ends on a long walk: each costs a miss on memory no prefetch
    // saw coming. Large elements stop at 128 KiB a block, so that the room a
    // list holds unused stays small.
    static constexpr int32_t LARGEST_BLOCK =
        std::max<int32_t>(256, std::min<int32_t>(4096, static_cast<int32_t>(128 * 1024 / sizeof(Node))));
    static size_t headerBytes()
    {
        return (sizeof(Block) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
    }
    static Node* slotOf(Block* block, int32_t i)
    {
        return reinterpret_cast<Node*>(reinterpret_cast<char*>(block) + headerBytes()) + i;
    }

    // Values are constructed in place; the links are set by the caller.
    Node* makeNode(const T& value)
    {
        Node* slot;
        if (m_pSpare) {
            slot = m_pSpare;
            TVK_LIST_UNPOISON(slot, sizeof(Node));
            m_pSpare = slot->next;
        } else {
            if (m_nFresh == 0)
                addBlock();
            slot = slotOf(m_pBlocks, m_pBlocks->capacity - m_nFresh);
            --m_nFresh;
            TVK_LIST_UNPOISON(slot, sizeof(Node));
        }
        return ::new (static_cast<void*>(slot)) Node(value);
    }
    void dropNode(Node* node)
    {
        node->value.~T();
        node->next = m_pSpare;
        m_pSpare = node;
        TVK_LIST_POISON(node, sizeof(Node));
    }
    void addBlock()
    {
        const int32_t capacity = m_pBlocks ? std::min(m_pBlocks->capacity * 2, LARGEST_BLOCK) : FIRST_BLOCK;
        void* memory = ::operator new(headerBytes() + sizeof(Node) * static_cast<size_t>(capacity),
                                      std::align_val_t(alignof(Node) < alignof(Block) ? alignof(Block) : alignof(Node)));
        Block* block = static_cast<Block*>(memory);
        block->next = m_pBlocks;
        block->capacity = capacity;
        m_pBlocks = block;
        m_nFresh = capacity;
        TVK_LIST_POISON(slotOf(block, 0), sizeof(Node) * static_cast<size_t>(capacity));
    }
    // The values must already be gone.
    void releaseBlocks()
    {
        Block* block = m_pBlocks;
        while (block) {
            Block* next = block->next;
            TVK_LIST_UNPOISON(slotOf(block, 0), sizeof(Node) * static_cast<size_t>(block->capacity));
            ::operator delete(static_cast<void*>(block),
                              std::align_val_t(alignof(Node) < alignof(Block) ? alignof(Block) : alignof(Node)));
            block = next;
        }
        m_pBlocks = nullptr;
        m_pSpare = nullptr;
        m_nFresh = 0;
    }

    void steal(List& other)
    {
        m_pHead = other.m_pHead;
        m_pTail = other.m_pTail;
        m_nCount = other.m_nCount;
        m_pIter = other.m_pIter;
        m_pCached = other.m_pCached;
        m_nCachedIndex = other.m_nCachedIndex;
        m_pBlocks = other.m_pBlocks;
        m_pSpare = other.m_pSpare;
        m_nFresh = other.m_nFresh;
        other.reset();
    }

    Node* m_pHead;
    Node* m_pTail;
    int32_t m_nCount;
    Node* m_pIter;              // null: past the end
    mutable Node* m_pCached;    // last indexed lookup, valid when m_nCachedIndex >= 0
    mutable int32_t m_nCachedIndex;
    Block* m_pBlocks;    // newest first
    Node* m_pSpare;      // nodes taken out, linked through next
    int32_t m_nFresh;    // never-used nodes left at the end of the newest block
};

} // namespace TVK

#endif
