// A COM interface pointer that is released on every path out of the scope
// that holds it.
#pragma once

template <typename Interface>
class ComReference {
public:
    ComReference() : m_interface(nullptr) {}
    ~ComReference() {
        if (m_interface) m_interface->Release();
    }
    Interface* operator->() const { return m_interface; }
    Interface* Get() const { return m_interface; }
    // Where a call that hands out an interface puts it.
    void** Receive() { return reinterpret_cast<void**>(&m_interface); }

private:
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* m_interface;
};
