#include "core/install_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Compose(const char* folder, const char* desktop, const char* programs) {
    Bytes record(InstallRecordSize(folder, desktop, programs), 0xEE);
    EXPECT_EQ(ComposeInstallRecord(folder, desktop, programs, record.data()), record.size());
    return record;
}

std::vector<std::string> Split(const Bytes& record, size_t count) {
    // A heap copy of exactly count bytes, so that AddressSanitizer sees any overread.
    std::vector<uint8_t> exact(record.begin(), record.begin() + count);
    InstallRecordParts parts = SplitInstallRecord(exact.data(), static_cast<uint32_t>(count));
    return {static_cast<const char*>(parts.installFolder), static_cast<const char*>(parts.desktopFolder),
            static_cast<const char*>(parts.programsFolder)};
}

const char kFolder[] = "C:\\Program Files\\TarnixFTP\\";       // 27 bytes
const char kDesktop[] = "C:\\WINDOWS\\Desktop";                 // 18 bytes
const char kPrograms[] = "C:\\WINDOWS\\Start Menu\\Programs";   // 30 bytes

TEST(InstallRecord, SizesAsWorked) {
    ASSERT_EQ(sizeof(kFolder) - 1, 27u);
    ASSERT_EQ(sizeof(kDesktop) - 1, 18u);
    ASSERT_EQ(sizeof(kPrograms) - 1, 30u);
    EXPECT_EQ(Compose(kFolder, kDesktop, kPrograms).size(), 78u);
    EXPECT_EQ(Compose(kFolder, "", kPrograms).size(), 60u);
    EXPECT_EQ(Compose(kFolder, "", "").size(), 30u);
}

TEST(InstallRecord, ExactBytes) {
    Bytes record = Compose("C:\\T\\", "D", "");
    EXPECT_EQ(record, (Bytes{'C', ':', '\\', 'T', '\\', 0, 'D', 0, 0}));
}

TEST(InstallRecord, SplitTable) {
    struct Case {
        const char* name;
        Bytes record;
        size_t count;
        std::vector<std::string> parts;
    } cases[] = {
        {"all three", Compose(kFolder, kDesktop, kPrograms), 78, {kFolder, kDesktop, kPrograms}},
        {"empty desktop does not hide the Programs folder", Compose(kFolder, "", kPrograms), 60,
         {kFolder, "", kPrograms}},
        {"neither shell folder", Compose(kFolder, "", ""), 30, {kFolder, "", ""}},
        {"missing last NUL", Compose("A", "B", "C"), 5, {"A", "B", "C"}},
        {"no NUL at all", Bytes{'C', ':', '\\', 'X'}, 4, {"C:\\X", "", ""}},
        {"data ends after the first string", Compose("A", "", ""), 2, {"A", "", ""}},
        {"nothing", Bytes{0}, 0, {"", "", ""}},
        {"count shorter than the data", Compose(kFolder, kDesktop, kPrograms), 10, {"C:\\Program", "", ""}},
        {"bytes after the third NUL are ignored", Bytes{'A', 0, 'B', 0, 'C', 0, 'Z', 'Z'}, 8, {"A", "B", "C"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.record, c.count), c.parts) << c.name;
}
}  // namespace
