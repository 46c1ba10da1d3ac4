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
