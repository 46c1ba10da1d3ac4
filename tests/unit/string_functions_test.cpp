// Our C library functions against the host's: the stub calls them under the
// C names, so they must answer exactly as the library would.
#include "framework/string_functions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {
const char* const kTexts[] = {"", "a", "C:\\Program Files\\TarnixFTP\\Uninstall.exe", "Setup.exe", "..\\",
                              "\xE4\xF6\xFC high bytes \xFF"};

TEST(StringFunctions, StringLengthAsStrlen) {
    for (const char* text : kTexts) EXPECT_EQ(StringLength(text), std::strlen(text)) << text;
}

TEST(StringFunctions, StringCopyAsStrcpy) {
    for (const char* text : kTexts) {
        char ours[128], theirs[128];
        std::memset(ours, 'x', sizeof ours);
        std::memset(theirs, 'x', sizeof theirs);
        EXPECT_EQ(StringCopy(ours, text), ours);
        std::strcpy(theirs, text);
        EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << text;
    }
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Every pair of texts, prefixes of one another among them, and high bytes
// against low ones (which compare as unsigned).
TEST(StringFunctions, StringCompareAsStrcmp) {
    const char* const more[] = {"Setup", "Setup.exe", "Setup.exf", "\x7F", "\x80"};
    std::vector<const char*> texts(std::begin(kTexts), std::end(kTexts));
    texts.insert(texts.end(), std::begin(more), std::end(more));
    for (const char* first : texts)
        for (const char* second : texts)
            EXPECT_EQ(Sign(StringCompare(first, second)), Sign(std::strcmp(first, second)))
                << "[" << first << "] [" << second << "]";
}

TEST(StringFunctions, StringAppendAsStrcat) {
    for (const char* first : kTexts) {
        for (const char* second : kTexts) {
            char ours[128] = {}, theirs[128] = {};
            std::strcpy(ours, first);
            std::strcpy(theirs, first);
            EXPECT_EQ(StringAppend(ours, second), ours);
            std::strcat(theirs, second);
            EXPECT_STREQ(ours, theirs) << "[" << first << "] + [" << second << "]";
        }
    }
}

// Every character of each text, one that is absent, a high byte passed as a
// negative int, and the NUL, which strrchr finds at the end.
TEST(StringFunctions, StringFindLastAsStrrchr) {
    for (const char* text : kTexts) {
        std::vector<int> wanted = {0, '\\', '.', 'z', '\xFF', 0xFF};
        for (const char* c = text; *c; ++c) wanted.push_back(*c);
        for (int character : wanted)
            EXPECT_EQ(StringFindLast(text, character), std::strrchr(text, character))
                << "[" << text << "] " << character;
    }
}

TEST(StringFunctions, MemoryFindAsMemchrWithinTheSizeOnly) {
    const unsigned char block[] = {'a', 0, 0xFF, 'b', 'a', 0x80, 'c'};
    for (size_t size = 0; size <= sizeof block; ++size) {
        for (int byte : {int{'a'}, 0, 0xFF, -1, 0x80, -128, int{'c'}, int{'z'}, 0x161 /* 'a' in its low byte */})
            EXPECT_EQ(MemoryFind(block, byte, size), std::memchr(block, byte, size)) << size << " " << byte;
    }
}

// Every overlap of a 16-byte window in a 32-byte buffer, both directions.
TEST(StringFunctions, MemoryMoveAsMemmoveForEveryOverlap) {
    for (size_t from = 0; from < 16; ++from) {
        for (size_t to = 0; to < 16; ++to) {
            for (size_t size : {0u, 1u, 7u, 16u}) {
                unsigned char ours[32], theirs[32];
                for (size_t i = 0; i < sizeof ours; ++i) ours[i] = theirs[i] = static_cast<unsigned char>(i * 7 + 1);
                EXPECT_EQ(MemoryMove(ours + to, ours + from, size), ours + to);
                std::memmove(theirs + to, theirs + from, size);
                EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0) << from << " -> " << to << ", " << size;
            }
        }
    }
}

struct DecimalCase {
    const char* text;
    int value;
};

const DecimalCase kDecimals[] = {
    {"123", 123},       {"0", 0},           {"007", 7},         {"  42", 42},       {"\t7", 7},
    {"\n\v\f\r 9", 9},  {"-5", -5},         {"+9", 9},          {"12abc", 12},      {"1 2", 1},
    {"", 0},            {"abc", 0},         {"- 5", 0},         {"+-5", 0},         {"--5", 0},
    {"-", 0},           {"2147483647", INT_MAX},                {"-2147483648", INT_MIN},
    {"-0", 0},          {"4294967295", -1}, // beyond int: wraps around, where atoi is undefined
};

TEST(ParseDecimal, ReadsAsAtoi) {
    for (const DecimalCase& c : kDecimals) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << "[" << c.text << "]";
        if (std::strcmp(c.text, "4294967295") != 0) EXPECT_EQ(ParseDecimal(c.text), std::atoi(c.text)) << c.text;
    }
}

TEST(ParseDecimal, NullIsZero) { EXPECT_EQ(ParseDecimal(nullptr), 0); }
}  // namespace
