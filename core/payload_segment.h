// The payload's elements as the rest of the program sees them. Element
// numbers and their roles are named in codec/payload_format.h.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "codec/payload_format.h"

struct PayloadSegment {
    uint8_t* data;  // a malloc'ed block owned by the PayloadArray that holds it
    uint32_t size;
};

// An append-only growable array that owns its elements' bytes. They are
// released in one place, ReleaseElements (the application calls it from
// ExitInstance; the destructor calls it for whatever is left).
class PayloadArray {
public:
    PayloadArray() : m_items(nullptr), m_count(0), m_capacity(0) {}
    ~PayloadArray();

    // Takes ownership of segment.data; when the array cannot grow, the bytes
    // are freed at once and the result is false.
    bool Add(PayloadSegment segment);
    // Frees every element's bytes in element order; the elements stay
    // counted with null data, the array's own storage stays.
    void ReleaseElements();

    size_t GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // True when element `index` exists: callers check before they read an
    // element whose presence the payload does not guarantee.
    bool Has(size_t index) const { return index < m_count; }
    const PayloadSegment& operator[](size_t index) const { return m_items[index]; }

private:
    PayloadArray(const PayloadArray&) = delete;
    PayloadArray& operator=(const PayloadArray&) = delete;

    PayloadSegment* m_items;
    size_t m_count;
    size_t m_capacity;
};
