// CObject and run-time class records: a class's name, and for classes made
// by name, the function that makes a default-constructed instance.
#pragma once

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();  // null: the class cannot be made by name

    // A new default-constructed instance, or null for a class without one.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

class CObject {
public:
    virtual ~CObject() {}
    // The record of the class the object is known by where it is asked (the
    // class itself when it declares one, else the nearest base that does).
    // Not virtual: nothing asks through a base class, and a slot in every
    // vtable would keep every record and its name in the program.
    const CRuntimeClass* GetRuntimeClass() const;

    static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(name) (&name::class##name)

// In the class body: a record with the class's name.
#define DECLARE_DYNAMIC(name)                               \
public:                                                     \
    static const CRuntimeClass class##name;                 \
    const CRuntimeClass* GetRuntimeClass() const;

// In the class body: a record that can also make an instance.
#define DECLARE_DYNCREATE(name) \
    DECLARE_DYNAMIC(name)       \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(name, create)                    \
    const CRuntimeClass name::class##name = {#name, create};     \
    const CRuntimeClass* name::GetRuntimeClass() const { return &name::class##name; }

#define IMPLEMENT_DYNAMIC(name) IMPLEMENT_RUNTIMECLASS_(name, nullptr)
#define IMPLEMENT_DYNCREATE(name)                            \
    CObject* name::CreateObject() { return new name; }       \
    IMPLEMENT_RUNTIMECLASS_(name, name::CreateObject)
