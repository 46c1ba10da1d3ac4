// Plain loops: the stub's strings are short paths and texts, and its few
// large copies go through the payload loader, not through these.
// (In the stub this file is built so that the compiler does not turn a loop
// back into a call to the library function it replaces; see windows.cmake.)
#include "framework/string_functions.h"

size_t StringLength(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

char* StringCopy(char* destination, const char* source) {
    char* to = destination;
    while ((*to++ = *source++) != 0) {
    }
    return destination;
}

char* StringAppend(char* destination, const char* source) {
    StringCopy(destination + StringLength(destination), source);
    return destination;
}

// As unsigned bytes, as the C library compares.
int StringCompare(const char* first, const char* second) {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(first);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(second);
    while (*a && *a == *b) ++a, ++b;
    return *a - *b;
}

char* StringFindLast(const char* text, int character) {
    const char wanted = static_cast<char>(character);
    const char* found = nullptr;
    for (;; ++text) {
        if (*text == wanted) found = text;
        if (*text == 0) break;  // the terminating NUL can be the one wanted
    }
    return const_cast<char*>(found);
}

void* MemoryFind(const void* block, int byte, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    const unsigned char wanted = static_cast<unsigned char>(byte);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == wanted) return const_cast<unsigned char*>(bytes + i);
    }
    return nullptr;
}

void* MemoryMove(void* destination, const void* source, size_t size) {
    unsigned char* to = static_cast<unsigned char*>(destination);
    const unsigned char* from = static_cast<const unsigned char*>(source);
    if (to < from) {
        for (size_t i = 0; i < size; ++i) to[i] = from[i];
    } else if (to > from) {
        // Backwards, so that an overlapping source is read before it is overwritten.
        for (size_t i = size; i > 0; --i) to[i - 1] = from[i - 1];
    }
    return destination;
}

int ParseDecimal(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<unsigned>(*text - '0');
    return static_cast<int>(negative ? 0u - value : value);
}
