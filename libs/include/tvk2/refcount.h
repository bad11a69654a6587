#ifndef TVK2_REFCOUNT_H
#define TVK2_REFCOUNT_H

#include <cstdint>

// Intrusive reference counting. A new object has the count 0 and belongs to
// its creator until it is handed to a SmartPtr; from then on the last holder
// to let go deletes it. Counts are plain integers: shared objects belong to
// one thread.

namespace TVK {

class RefCountedObject {
public:
    RefCountedObject() : m_nRefCount(0) {}
    // A copy is a new object: nobody holds it yet.
    RefCountedObject(const RefCountedObject&) : m_nRefCount(0) {}
    RefCountedObject& operator=(const RefCountedObject&) { return *this; }
    virtual ~RefCountedObject() {}

    // Manual references, for holders that are not smart pointers (caches).
    void addRef() { ++m_nRefCount; }
    // Returns true when this was the last reference and the object is gone.
    bool release()
    {
        if (--m_nRefCount != 0)
            return false;
        destroy();
        return true;
    }
    int32_t getRefCount() const { return m_nRefCount; }

private:
    // Out of line so that the compiler does not mistake a later holder's
    // release of the same object for a use after free.
    __attribute__((noinline)) void destroy() { delete this; }

    int32_t m_nRefCount;
};

template <class T>
class SmartPtr {
public:
    SmartPtr() : m_p(nullptr) {}
    SmartPtr(T* p) : m_p(p) { if (m_p) m_p->addRef(); }
    SmartPtr(const SmartPtr& other) : m_p(other.m_p) { if (m_p) m_p->addRef(); }
    SmartPtr(SmartPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    template <class U>
    SmartPtr(const SmartPtr<U>& other) : m_p(other.get()) { if (m_p) m_p->addRef(); }
    ~SmartPtr() { reset(); }

    SmartPtr& operator=(const SmartPtr& other) { assign(other.m_p); return *this; }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_p;
            m_p = other.m_p;
            other.m_p = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    SmartPtr& operator=(T* p) { assign(p); return *this; }
    template <class U>
    SmartPtr& operator=(const SmartPtr<U>& other) { assign(other.get()); return *this; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    bool isNull() const { return m_p == nullptr; }
    explicit operator bool() const { return m_p != nullptr; }

    void reset()
    {
        if (m_p) {
            T* old = m_p;
            m_p = nullptr;
            old->release();
        }
    }

    // A holder of the object as a U, or empty when the object is not a U.
    template <class U>
    SmartPtr<U> cast() const { return SmartPtr<U>(dynamic_cast<U*>(m_p)); }

private:
    // The new reference is taken before the old one is dropped: in p = p->next
    // the next object may be kept alive only by the one being released.
    void assign(T* p)
    {
        if (p == m_p)
            return;
        if (p) p->addRef();
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }

    T* m_p;
};

template <class U, class T>
SmartPtr<U> dynamicCast(const SmartPtr<T>& p)
{
    return p.template cast<U>();
}

template <class T, class U>
bool operator==(const SmartPtr<T>& a, const SmartPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U>
bool operator!=(const SmartPtr<T>& a, const SmartPtr<U>& b) { return a.get() != b.get(); }
template <class T, class U>
bool operator==(const SmartPtr<T>& a, const U* b) { return a.get() == b; }
template <class T, class U>
bool operator!=(const SmartPtr<T>& a, const U* b) { return a.get() != b; }
template <class T>
bool operator==(const SmartPtr<T>& a, decltype(nullptr)) { return a.get() == nullptr; }
template <class T>
bool operator!=(const SmartPtr<T>& a, decltype(nullptr)) { return a.get() != nullptr; }

} // namespace TVK

#endif
