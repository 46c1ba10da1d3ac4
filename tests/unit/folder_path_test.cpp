#include "core/folder_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(FolderPath, TrailingBackslash) {
    const struct {
        const char* folder;
        const char* joined;
    } cases[] = {{"C:\\Apps", "C:\\Apps\\"}, {"C:\\Apps\\", "C:\\Apps\\"}, {"", "\\"}};
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<const char*>(WithTrailingBackslash(c.folder)), c.joined) << c.folder;
}

TEST(FolderPath, WithoutTrailingBackslashLosesExactlyOne) {
    EXPECT_EQ(std::string(WithoutTrailingBackslash("C:\\Tarnix\\")), "C:\\Tarnix");
    EXPECT_EQ(std::string(WithoutTrailingBackslash("C:\\Tarnix")), "C:\\Tarnix");
    EXPECT_EQ(std::string(WithoutTrailingBackslash("C:\\Tarnix\\\\")), "C:\\Tarnix\\");
    EXPECT_EQ(std::string(WithoutTrailingBackslash("")), "");
}

TEST(FolderPath, BrowseProposesTheProductsOwnFolderInsideThePickedOne) {
    const struct {
        const char* picked;
        const char* proposed;
    } cases[] = {
        {"C:\\Users\\me\\Downloads", "C:\\Users\\me\\Downloads\\TarnixFTP"},
        {"C:\\", "C:\\TarnixFTP"},
        {"\\\\server\\share", "\\\\server\\share\\TarnixFTP"},
        {"C:\\Program Files\\TarnixFTP", "C:\\Program Files\\TarnixFTP"},
        {"C:\\Apps\\tarnixftp", "C:\\Apps\\tarnixftp"},
        {"C:\\Apps\\TarnixFTP\\", "C:\\Apps\\TarnixFTP\\"},
        {"C:\\Apps\\TarnixFTP2", "C:\\Apps\\TarnixFTP2\\TarnixFTP"},
        {"C:\\Apps\\MyTarnixFTP", "C:\\Apps\\MyTarnixFTP\\TarnixFTP"},
        {"C:\\TarnixFTP\\Sub", "C:\\TarnixFTP\\Sub\\TarnixFTP"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(static_cast<const char*>(ProposedInstallFolder(c.picked)), c.proposed) << c.picked;
}
}  // namespace
