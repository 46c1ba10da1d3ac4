#include "core/restart_rename.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Added(const std::string& text, const char* path, const char* target = "NUL") {
    return static_cast<const char*>(
        WithRestartLine(CString(text.c_str(), static_cast<int>(text.size())), target, path));
}

TEST(RestartRename, TheLineGoesBelowTheHeadingAndEverythingElseStays) {
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"no file yet", "", "[rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\n"},
        {"a section of its own", "[rename]\r\nNUL=C:\\OLD.TMP\r\n",
         "[rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\nNUL=C:\\OLD.TMP\r\n"},
        {"other sections around it", "[other]\r\nkey=value\r\n[Rename]\r\nC:\\NEW.DLL=C:\\X.DLL\r\n[last]\r\nx=y\r\n",
         "[other]\r\nkey=value\r\n[Rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\nC:\\NEW.DLL=C:\\X.DLL\r\n"
         "[last]\r\nx=y\r\n"},
        {"no [rename] section", "[other]\r\nkey=value", "[other]\r\nkey=value\r\n[rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\n"},
        {"the heading on the last line", "[rename]", "[rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\n"},
        {"lines ending in line feeds only", "[rename]\nNUL=C:\\OLD.TMP\n",
         "[rename]\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\nNUL=C:\\OLD.TMP\n"},
        {"already there", "[rename]\r\nnul=c:\\windows\\system\\adimag~1.del\r\n",
         "[rename]\r\nnul=c:\\windows\\system\\adimag~1.del\r\n"},
        {"the same line in another section", "[other]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\n",
         "[other]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\n[rename]\r\nNUL=C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Added(c.before, "C:\\WINDOWS\\SYSTEM\\ADIMAG~1.DEL"), c.after) << c.name;
}

// A replacement names the file to replace first, then the one that replaces it.
TEST(RestartRename, AReplacementLine) {
    EXPECT_EQ(Added("[rename]\r\n", "C:\\WINDOWS\\SYSTEM\\TFDE~1.NEW", "C:\\WINDOWS\\SYSTEM\\TFDE.DLL"),
              "[rename]\r\nC:\\WINDOWS\\SYSTEM\\TFDE.DLL=C:\\WINDOWS\\SYSTEM\\TFDE~1.NEW\r\n");
}
}  // namespace
