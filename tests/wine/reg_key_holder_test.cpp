// RegKeyHolder against Wine's real registry.
#include "core/reg_key_holder.h"

#include <gtest/gtest.h>

#include "tests/wine/driver/registry.h"

namespace {
const char kRoot[] = "Software\\HolderTest";

bool IsOpenHandle(HKEY key) {
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS;
}

TEST(RegKeyHolder, OpenReplacesTheHeldKeyOnlyOnSuccess) {
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, std::string(kRoot) + "\\A"));
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, std::string(kRoot) + "\\B"));
    RegKeyHolder holder;
    EXPECT_EQ(holder.Key(), nullptr);
    ASSERT_EQ(holder.Open(HKEY_CURRENT_USER, "Software\\HolderTest\\A", KEY_ALL_ACCESS), ERROR_SUCCESS);
    HKEY first = holder.Key();

    EXPECT_EQ(holder.Open(HKEY_CURRENT_USER, "Software\\HolderTest\\Missing", KEY_ALL_ACCESS), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(holder.Key(), first);
    EXPECT_TRUE(IsOpenHandle(first));

    ASSERT_EQ(holder.Open(HKEY_CURRENT_USER, "Software\\HolderTest\\B", KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_NE(holder.Key(), first);
    EXPECT_FALSE(IsOpenHandle(first));

    holder.Close();
    EXPECT_EQ(holder.Key(), nullptr);
}

TEST(RegKeyHolder, DeletesATreeDeepestFirst) {
    const std::string tree = std::string(kRoot) + "\\Tree";
    for (const char* path : {"\\a\\a1\\a11", "\\a\\a2", "\\b", "\\c\\c1\\c11\\c111"})
        ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, tree + path));
    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, tree + "\\a\\a1", "value", REG_SZ, TextBytes("x")));
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, std::string(kRoot) + "\\Sibling"));

    RegKeyHolder holder;
    ASSERT_EQ(holder.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(holder.DeleteKeyTree("Tree"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, tree));
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, std::string(kRoot) + "\\Sibling"));
}

TEST(RegKeyHolder, DeletesAKeyWithoutSubkeys) {
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, std::string(kRoot) + "\\Leaf"));
    RegKeyHolder holder;
    ASSERT_EQ(holder.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(holder.DeleteKeyTree("Leaf"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, std::string(kRoot) + "\\Leaf"));
}

TEST(RegKeyHolder, MissingKeyOrNoHeldKeyDeletesNothing) {
    ASSERT_TRUE(CreateRegistryKey(HKEY_CURRENT_USER, std::string(kRoot) + "\\Kept"));
    RegKeyHolder holder;
    EXPECT_NE(holder.DeleteKeyTree("Kept"), ERROR_SUCCESS);  // holds no key
    ASSERT_EQ(holder.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS), ERROR_SUCCESS);
    EXPECT_EQ(holder.DeleteKeyTree("Absent"), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, std::string(kRoot) + "\\Kept"));
}
}  // namespace
