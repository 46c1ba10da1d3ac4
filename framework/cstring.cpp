#include "framework/cstring.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {
char g_emptyText[1] = {0};

int TextLength(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }
}  // namespace

CString::CString() : m_data(g_emptyText), m_length(0), m_capacity(0) {}

CString::CString(const char* text) : CString() { Append(text, TextLength(text)); }

CString::CString(const char* text, int length) : CString() { Append(text, length); }

CString::CString(const CString& other) : CString() { Append(other.m_data, other.m_length); }

// Only the shared empty text has no capacity: every block of our own holds
// at least one character.
CString::~CString() {
    if (m_capacity) free(m_data);
}

// Our texts hold no NUL of their own, so the text alone says everything.
CString& CString::operator=(const CString& other) { return *this = other.m_data; }

CString& CString::operator=(const char* text) {
    if (text == m_data) return *this;
    // Measured before emptying: it may be a tail of our own text, which
    // Append then moves to the front.
    int length = TextLength(text);
    Empty();
    Append(text, length);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    Append(other.m_data, other.m_length);
    return *this;
}

CString& CString::operator+=(const char* text) {
    Append(text, TextLength(text));
    return *this;
}

CString& CString::operator+=(char character) {
    Append(&character, 1);
    return *this;
}

// The shared empty text may take the NUL it already holds.
void CString::Empty() {
    m_data[0] = 0;
    m_length = 0;
}

char* CString::GetBuffer(int minimumLength) {
    // Always a block of our own: an empty string shares one static byte,
    // which a caller's write would change for every empty string.
    return Reserve(minimumLength > 0 ? minimumLength : 1);
}

void CString::ReleaseBuffer() {
    // A caller that filled the whole buffer without a NUL still ends here.
    // (Without a buffer of its own, that is the shared empty text's NUL.)
    m_data[m_capacity] = 0;
    m_length = static_cast<int>(strlen(m_data));  // never null: our block or the empty text
}

char* CString::Reserve(int capacity) {
    if (capacity <= m_capacity) return m_data;
    char* grown = static_cast<char*>(malloc(capacity + 1));
    if (!grown) return nullptr;
    memcpy(grown, m_data, m_length + 1);
    if (m_data != g_emptyText) free(m_data);
    m_data = grown;
    m_capacity = capacity;
    return grown;
}

void CString::Append(const char* text, int length) {
    if (length <= 0) return;
    // Text from our own buffer (ourselves, a tail of ourselves) is found
    // again by its offset after a reallocation, and may overlap where it
    // goes. (A non-empty text is never the shared empty one.) One unsigned
    // comparison tests both ends: text before our buffer wraps round to a
    // distance larger than any capacity.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(m_data);
    const bool own = offset <= static_cast<uintptr_t>(m_capacity);
    int needed = m_length + length;
    if (needed > m_capacity && !Reserve(needed > 2 * m_capacity ? needed : 2 * m_capacity)) return;
    memmove(m_data + m_length, own ? m_data + offset : text, length);
    m_length = needed;
    m_data[m_length] = 0;
}

CString operator+(const CString& left, const char* right) {
    CString result(left);
    result += right;
    return result;
}
