#include "core/payload_segment.h"

#include <stdlib.h>

PayloadArray::~PayloadArray() {
    ReleaseElements();
    free(m_items);
}

bool PayloadArray::Add(PayloadSegment segment) {
    if (m_count == m_capacity) {
        // A full payload has eleven elements: start with room for all of them.
        size_t grown = m_capacity ? m_capacity * 2 : static_cast<size_t>(kFullElementCount);
        void* items = realloc(m_items, grown * sizeof(PayloadSegment));
        if (!items) {
            free(segment.data);
            return false;
        }
        m_items = static_cast<PayloadSegment*>(items);
        m_capacity = grown;
    }
    m_items[m_count++] = segment;
    return true;
}

void PayloadArray::ReleaseElements() {
    for (size_t i = 0; i < m_count; ++i) {
        free(m_items[i].data);
        m_items[i].data = nullptr;
    }
}
