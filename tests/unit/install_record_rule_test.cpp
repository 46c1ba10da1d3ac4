#include "core/install_record_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;
const char* const kWindowsFolders[] = {"C:\\WINDOWS", "C:\\WINDOWS\\system32"};

Bytes Record(const std::string& folder, const std::string& desktop, const std::string& programs) {
    std::string text = folder + '\0' + desktop + '\0' + programs + '\0';
    return Bytes(text.begin(), text.end());
}

bool Check(const Bytes& value, uint32_t type = kInstallRecordType, InstallRecordParts* parts = nullptr) {
    InstallRecordParts unused;
    // A heap copy of exactly the value, so that AddressSanitizer sees any overread.
    std::vector<uint8_t> exact(value);
    return CheckInstallRecord(type, exact.data(), static_cast<uint32_t>(exact.size()), kWindowsFolders, 2,
                              parts ? parts : &unused);
}

TEST(InstallRecordRule, SoundRecordsAndTheirParts) {
    const struct {
        const char* name;
        Bytes value;
        const char* folder;
        const char* desktop;
        const char* programs;
    } cases[] = {
        {"everything", Record("C:\\Program Files\\TarnixFTP\\", "C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu\\Programs"),
         "C:\\Program Files\\TarnixFTP\\", "C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu\\Programs"},
        {"no shortcuts", Record("C:\\Program Files\\TarnixFTP\\", "", ""), "C:\\Program Files\\TarnixFTP\\", "", ""},
        {"only the group", Record("D:\\T\\", "", "\\\\server\\profiles\\Programs"), "D:\\T\\", "",
         "\\\\server\\profiles\\Programs"},
        {"folder without its backslash", Record("C:\\Apps\\Tarnix", "", ""), "C:\\Apps\\Tarnix\\", "", ""},
        {"a UNC folder", Record("\\\\server\\share\\Tarnix\\", "", ""), "\\\\server\\share\\Tarnix\\", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallRecordParts parts;
        ASSERT_TRUE(Check(c.value, kInstallRecordType, &parts));
        EXPECT_STREQ(static_cast<const char*>(parts.installFolder), c.folder);
        EXPECT_STREQ(static_cast<const char*>(parts.desktopFolder), c.desktop);
        EXPECT_STREQ(static_cast<const char*>(parts.programsFolder), c.programs);
    }
}

TEST(InstallRecordRule, DamagedRecordsAreRefused) {
    const Bytes sound = Record("C:\\Program Files\\TarnixFTP\\", "C:\\D", "C:\\P");
    Bytes cutShort(sound.begin(), sound.end() - 1);
    Bytes trailing = sound;
    trailing.push_back('x');
    Bytes extraString = sound;
    extraString.push_back(0);
    Bytes random;
    for (int i = 0; i < 64; ++i) random.push_back(static_cast<uint8_t>(i * 97 + 13));
    const struct {
        const char* name;
        Bytes value;
    } cases[] = {
        {"empty", Bytes()},
        {"first string empty", Record("", "", "")},
        {"no terminating NUL", Bytes{'C', ':', '\\', 'T', '\\'}},
        {"two strings", Bytes{'C', ':', '\\', 'T', '\\', 0, 0}},
        {"cut by its last NUL", cutShort},
        {"bytes after the third NUL", trailing},
        {"a fourth string", extraString},
        {"random bytes", random},
        {"a relative folder", Record("TarnixFTP\\", "", "")},
        {"a drive-relative folder", Record("C:TarnixFTP\\", "", "")},
        {"the root of a drive", Record("C:\\", "", "")},
        {"the root of a share", Record("\\\\server\\share\\", "", "")},
        {"the Windows folder", Record("C:\\WINDOWS\\", "", "")},
        {"inside the System folder", Record("c:\\windows\\system32\\Tarnix\\", "", "")},
        {"through .. into the Windows folder", Record("C:\\Apps\\..\\Windows\\", "", "")},
        {"a relative desktop folder", Record("C:\\T\\", "Desktop", "")},
        {"a relative Programs folder", Record("C:\\T\\", "", "Programs")},
    };
    for (const auto& c : cases) EXPECT_FALSE(Check(c.value)) << c.name;
}

TEST(InstallRecordRule, OnlyTheBinaryTypeIsARecord) {
    const Bytes sound = Record("C:\\Program Files\\TarnixFTP\\", "", "");
    EXPECT_TRUE(Check(sound, 3));
    for (uint32_t type : {0u, 1u, 2u, 4u, 7u}) EXPECT_FALSE(Check(sound, type)) << type;
}
}  // namespace
