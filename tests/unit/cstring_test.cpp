#include "framework/cstring.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CString, BuildsAndAppends) {
    CString folder("C:\\Program Files\\TarnixFTP");
    folder += '\\';
    folder += "Uninstall.exe";
    EXPECT_STREQ(folder, "C:\\Program Files\\TarnixFTP\\Uninstall.exe");
    EXPECT_EQ(folder.GetLength(), 40);
    EXPECT_EQ(folder.GetAt(folder.GetLength() - 1), 'e');
}

TEST(CString, EmptyAndNullAreEmpty) {
    CString empty;
    CString fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_STREQ(empty, "");
}

TEST(CString, AppendingItselfDoublesTheText) {
    CString text("ab");
    text += text;
    text += static_cast<const char*>(text);
    EXPECT_STREQ(text, "abababab");
}

TEST(CString, CopiesAreIndependent) {
    CString original("one");
    CString copy(original);
    copy += "two";
    original = "three";
    EXPECT_STREQ(copy, "onetwo");
    EXPECT_STREQ(original, "three");
}

TEST(CString, BufferRoundTrip) {
    CString text;
    char* buffer = text.GetBuffer(260);
    ASSERT_NE(buffer, nullptr);
    std::strcpy(buffer, "C:\\WINDOWS\\SYSTEM");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 17);
    EXPECT_STREQ(text + "\\", "C:\\WINDOWS\\SYSTEM\\");
}

TEST(CString, AssigningAPartOfItself) {
    struct Case {
        const char* name;
        int offset;  // into the string's own text
        const char* expected;
    } cases[] = {
        {"its whole text", 0, "C:\\Program Files\\TarnixFTP"},
        {"a tail", 3, "Program Files\\TarnixFTP"},
        {"its last character", 25, "P"},
        {"its terminating NUL", 26, ""},
    };
    for (const Case& c : cases) {
        CString text("C:\\Program Files\\TarnixFTP");
        text = static_cast<const char*>(text) + c.offset;
        EXPECT_STREQ(text, c.expected) << c.name;
        EXPECT_EQ(text.GetLength(), static_cast<int>(std::strlen(c.expected))) << c.name;
        text += "\\";
        EXPECT_EQ(text.GetAt(text.GetLength() - 1), '\\') << c.name;
    }
}

TEST(CString, GetBufferOnAnEmptyStringIsItsOwn) {
    for (int minimumLength : {-1, 0, 1}) {
        CString empty, other;
        char* buffer = empty.GetBuffer(minimumLength);
        ASSERT_NE(buffer, nullptr) << minimumLength;
        EXPECT_NE(buffer, static_cast<const char*>(other)) << minimumLength;
        buffer[0] = 'x';  // what a caller filling the buffer does first
        buffer[1] = 0;
        EXPECT_STREQ(other, "") << minimumLength << ": another empty string changed";
        EXPECT_STREQ(CString(), "") << minimumLength;
        empty.ReleaseBuffer();
        EXPECT_STREQ(empty, "x") << minimumLength;
    }
}

TEST(CString, ReleaseBufferStopsAtTheBuffersEnd) {
    CString text;
    char* buffer = text.GetBuffer(8);
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer, 'a', 9);  // no NUL anywhere in the buffer
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 8);
    EXPECT_STREQ(text, "aaaaaaaa");
}
