// The payload's elements as the rest of the program sees them.
// Element numbers have fixed roles: 0 the stub (written as the uninstaller),
// 1 to 4 the product's files, 5 the advertising runtime's licence text and
// 6 to 10 that runtime's files.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct PayloadSegment {
    uint8_t* data;  // owned by the PayloadArray's holder, released at exit
    uint32_t size;
};

// An append-only growable array. It owns its own storage; the element bytes
// belong to whoever fills it (the application releases them in ExitInstance).
class PayloadArray {
public:
    PayloadArray() : m_items(nullptr), m_count(0), m_capacity(0) {}
    ~PayloadArray();

    bool Add(PayloadSegment segment);  // false when memory runs out
    size_t GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    const PayloadSegment& operator[](size_t index) const { return m_items[index]; }

private:
    PayloadArray(const PayloadArray&) = delete;
    PayloadArray& operator=(const PayloadArray&) = delete;

    PayloadSegment* m_items;
    size_t m_count;
    size_t m_capacity;
};
