#include "framework/argument_split.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {
using Arguments = std::vector<std::string>;

// Splits into a buffer of exactly the promised size, so that AddressSanitizer
// stops a write past it.
Arguments Split(const char* commandLine) {
    std::vector<char> text(std::strlen(commandLine) + 1);
    int count = SplitArguments(commandLine, text.data());
    Arguments arguments;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        arguments.emplace_back(&text[at]);
        at += arguments.back().size() + 1;
    }
    EXPECT_LE(at, text.size());
    return arguments;
}

struct SplitCase {
    const char* name;
    const char* commandLine;
    Arguments arguments;  // the program's name first
};

// Command lines as C++ literals: every backslash and quote below is doubled
// or escaped once for the compiler; the comment shows the line as typed.
const SplitCase kCases[] = {
    // The cleanup run's own command line, in both forms of its program part.
    {"cleanup form, quoted copy",  // "C:\WINDOWS\TEMP\Del1234.tmp" 123 "C:\Program Files\TarnixFTP\Uninstall.exe"
     "\"C:\\WINDOWS\\TEMP\\Del1234.tmp\" 123 \"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
     {"C:\\WINDOWS\\TEMP\\Del1234.tmp", "123", "C:\\Program Files\\TarnixFTP\\Uninstall.exe"}},
    {"cleanup form, unquoted copy",  // C:\TEMP\Del1A.tmp 124 "C:\Program Files\TarnixFTP\Uninstall.exe"
     "C:\\TEMP\\Del1A.tmp 124 \"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
     {"C:\\TEMP\\Del1A.tmp", "124", "C:\\Program Files\\TarnixFTP\\Uninstall.exe"}},
    {"cleanup form, long file names with blanks",
     "\"C:\\Documents and Settings\\Jo\\Local Settings\\Temp\\Del2.tmp\" 8 \"C:\\T\\Uninstall.exe\"",
     {"C:\\Documents and Settings\\Jo\\Local Settings\\Temp\\Del2.tmp", "8", "C:\\T\\Uninstall.exe"}},

    // The program's name.
    {"double-click: quoted name alone", "\"C:\\Program Files\\TarnixFTP\\Uninstall.exe\"",
     {"C:\\Program Files\\TarnixFTP\\Uninstall.exe"}},
    {"unquoted name ends at the first blank", "C:\\Program Files\\Setup.exe", {"C:\\Program", "Files\\Setup.exe"}},
    {"unquoted name ends at a tab", "Setup.exe\tx", {"Setup.exe", "x"}},
    {"unquoted name keeps quotes and backslashes as they are", "C:\\a\\\"b\"\\ x", {"C:\\a\\\"b\"\\", "x"}},
    {"quoted name: a backslash before its closing quote is plain", "\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
    {"quoted name ends at its closing quote, even without a blank", "\"C:\\a b\\p.exe\"x y",
     {"C:\\a b\\p.exe", "x", "y"}},
    {"quoted name followed directly by a quoted argument", "\"p\"\"a b\"", {"p", "a b"}},
    {"quoted name without its closing quote takes the whole line", "\"C:\\Program Files\\Setup.exe",
     {"C:\\Program Files\\Setup.exe"}},
    {"empty quoted name", "\"\" x", {"", "x"}},
    {"leading blank: empty name", " Setup.exe x", {"", "Setup.exe", "x"}},
    {"empty command line: one empty name", "", {""}},
    {"lone quote: one empty name", "\"", {""}},

    // Blanks and tabs.
    {"blanks and tabs separate, however many", "p  a\t\tb \t c", {"p", "a", "b", "c"}},
    {"trailing blanks add nothing", "p a  \t ", {"p", "a"}},
    {"blanks and tabs inside quotes are kept", "p \"a b\tc\"", {"p", "a b\tc"}},
    {"a quoted part inside an argument", "p a\"b c\"d e", {"p", "ab cd", "e"}},

    // Empty arguments and unfinished quotes.
    {"empty quoted arguments", "p \"\" x \"\"", {"p", "", "x", ""}},
    {"trailing lone quote: an empty last argument", "p a \"", {"p", "a", ""}},
    {"quote at the end of an argument", "p a\"", {"p", "a"}},
    {"unfinished quote runs to the end of the line", "p \"a b  c", {"p", "a b  c"}},

    // Two quotes inside a quoted part: one literal quote, and quoting goes on.
    {"two quotes inside quotes", "p a\"b\"\" c d", {"p", "ab\" c d"}},
    {"two quotes inside quotes, then a closing one", "p \"a\"\"b\" c", {"p", "a\"b", "c"}},
    {"three quotes: opening, then two", "p \"\"\" x", {"p", "\" x"}},
    {"four quotes: opening, two, closing", "p \"\"\"\" x", {"p", "\"", "x"}},
    {"two quotes outside quotes open and close", "p a\"\"b", {"p", "ab"}},

    // Backslashes.
    {"backslashes not before a quote are plain", "p a\\\\\\b C:\\dir\\ \\\\server\\share",
     {"p", "a\\\\\\b", "C:\\dir\\", "\\\\server\\share"}},
    {"backslashes at the end of the line are plain", "p a\\\\", {"p", "a\\\\"}},
    {"one backslash and a quote: a literal quote", "p a\\\"b c", {"p", "a\"b", "c"}},
    {"two backslashes and a quote: one backslash, quoting starts", "p a\\\\\"b c\" d", {"p", "a\\b c", "d"}},
    {"three backslashes and a quote: one backslash and a literal quote", "p a\\\\\\\"b c d",
     {"p", "a\\\"b", "c", "d"}},
    {"four backslashes and a quote: two backslashes, quoting starts", "p a\\\\\\\\\"b c\" d e",
     {"p", "a\\\\b c", "d", "e"}},
    {"escaped quote inside quotes", "p \"ab\\\"c\" \"\\\\\" d", {"p", "ab\"c", "\\", "d"}},
    {"quoted folder ending in a backslash swallows its closing quote", "p \"C:\\dir\\\" x", {"p", "C:\\dir\" x"}},
    {"quoted folder ending in two backslashes keeps one", "p \"C:\\dir\\\\\" x", {"p", "C:\\dir\\", "x"}},
    {"an escaped quote then two quotes inside quotes", "p \"a\\\"\"\"b\"", {"p", "a\"\"b"}},

    // Everything else is plain.
    {"carets and other characters are plain", "p a^b ^\" %x% /S", {"p", "a^b", "^ %x% /S"}},
};

class ArgumentSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ArgumentSplitTest, FollowsTheRunTimeRules) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Split(c.commandLine), c.arguments) << c.name << ": [" << c.commandLine << "]";
}

std::string CaseName(const ::testing::TestParamInfo<SplitCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, ArgumentSplitTest, ::testing::ValuesIn(kCases), CaseName);

TEST(ArgumentSplit, NullIsAnEmptyCommandLine) {
    char text[1] = {'x'};
    EXPECT_EQ(SplitArguments(nullptr, text), 1);
    EXPECT_EQ(text[0], 0);
}
}  // namespace
