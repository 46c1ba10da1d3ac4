#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Pieces(const char* commandLine) {
    CommandLinePieces split = SplitCommandLine(commandLine);
    std::vector<std::string> texts;
    for (int i = 0; i < split.count; ++i)
        texts.emplace_back(commandLine + split.piece[i].start, split.piece[i].length);
    return texts;
}

struct SplitCase {
    const char* name;
    const char* commandLine;
    std::vector<std::string> pieces;
};

const SplitCase kCases[] = {
    {"quoted program alone (a double-click)", "\"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
     {"\"C:\\Program Files\\TarnixFTP\\Uninstall.exe"}},
    {"quoted program, trailing blank", "\"C:\\a b\\Setup.exe\" ", {"\"C:\\a b\\Setup.exe", ""}},
    {"quoted program, blank and one more character", "\"C:\\Setup.exe\" x", {"\"C:\\Setup.exe", "x"}},
    {"quoted program, one character after the quote is skipped whatever it is", "\"C:\\Setup.exe\"xy",
     {"\"C:\\Setup.exe", "y"}},
    {"quoted program, two blanks", "\"C:\\Setup.exe\"  ", {"\"C:\\Setup.exe", " "}},
    {"cleanup form", "C:\\TEMP\\Del1A.tmp 124 \"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
     {"C:\\TEMP\\Del1A.tmp", "124", "\"C:\\Program Files\\TarnixFTP\\Uninstall.exe"}},
    {"cleanup form with a quoted program", "\"C:\\T\\Del1.tmp\" 8 \"C:\\U.exe\"",
     {"\"C:\\T\\Del1.tmp", "8", "\"C:\\U.exe"}},
    {"missing closing quote", "\"C:\\Program Files\\Setup.exe", {}},
    {"lone quote", "\"", {}},
    {"empty command line", "", {""}},
    {"unquoted program alone", "C:\\Setup.exe", {"C:\\Setup.exe"}},
    {"unquoted program with a blank inside", "C:\\Program Files\\Setup.exe",
     {"C:\\Program", "Files\\Setup.exe"}},
    {"unquoted program, trailing blank", "Setup.exe ", {"Setup.exe", ""}},
    {"leading blank is not a separator at position 0", " Setup.exe", {" Setup.exe"}},
    {"two quotes anywhere in the arguments", "Setup.exe say \"hi\" there", {"Setup.exe", "say", "\"hi"}},
    {"quote right at the start of the arguments", "Setup.exe \"a\"", {"Setup.exe", "", "\"a"}},
    {"quote at argument position 1", "Setup.exe x\"a\"", {"Setup.exe", "", "\"a"}},
    {"adjacent quotes", "Setup.exe ab\"\"", {"Setup.exe", "a", "\""}},
    {"one quote in the arguments", "Setup.exe 12 \"C:\\x", {"Setup.exe", "12 \"C:\\x"}},
    {"three quotes: text after the second is dropped", "Setup.exe 1 \"a\"b\"", {"Setup.exe", "1", "\"a"}},
    {"quoted program with quotes after it", "\"C:\\S.exe\" 5 \"p\"", {"\"C:\\S.exe", "5", "\"p"}},
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, YieldsExpectedPieces) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Pieces(c.commandLine), c.pieces) << c.name << ": [" << c.commandLine << "]";
}

std::string CaseName(const ::testing::TestParamInfo<SplitCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitCommandLineTest, ::testing::ValuesIn(kCases), CaseName);

TEST(SplitCommandLine, NullIsEmpty) { EXPECT_EQ(SplitCommandLine(nullptr).count, 1); }
}  // namespace
