// A COM interface pointer that is released on every path out of the scope
// that holds it.
#pragma once

#include <unknwn.h>

// One release for every interface type; a call, never inlined, as it runs
// at the end of every scope that holds an interface.
inline __attribute__((noinline)) void ReleaseInterface(IUnknown* object) {
    if (object) object->Release();
}

template <typename Interface>
class ComReference {
public:
    ComReference() : m_interface(nullptr) {}
    ~ComReference() { ReleaseInterface(m_interface); }
    Interface* operator->() const { return m_interface; }
    Interface* Get() const { return m_interface; }
    // Where a call that hands out an interface puts it.
    void** Receive() { return reinterpret_cast<void**>(&m_interface); }

private:
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* m_interface;
};
