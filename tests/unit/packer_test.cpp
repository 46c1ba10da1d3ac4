// The packer as a user meets it: its refusals, its summary, its output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "payload/payload_check.h"
#include "payload/payload_scan.h"
#include "tests/unit/test_installer.h"
#include "tools/packer_layout.h"

namespace {
using Bytes = std::vector<uint8_t>;

struct PackerRun {
    int exitCode;
    std::string output;  // stdout and stderr together
};

PackerRun RunPacker(const std::string& arguments) {
    std::string command = std::string(PACKER_PATH) + " " + arguments + " 2>&1";
    PackerRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe)) run.output += buffer;
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

Bytes Separator() {
    Bytes bytes;
    for (uint8_t k = 0; k < kSeparatorLength; ++k) bytes.push_back(k);
    return bytes;
}

class Packer : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/packer-test.XXXXXX";
        folder = mkdtemp(pattern);
        WriteFile(folder + "/stub.exe", test_installer::FakeStub());
        WriteFile(folder + "/blob.bin", Bytes(8500, 0xC3));
        WriteFile(folder + "/program.exe", Bytes(5000, 'p'));
        WriteFile(folder + "/doc.txt", Bytes(700, 'd'));
        WriteFile(folder + "/eula.txt", Bytes(800, 'e'));
        WriteFile(folder + "/new.htm", Bytes(900, 'n'));
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    std::string Arguments(const std::string& output, const std::string& program = "program.exe") {
        return "--output " + folder + "/" + output + " --stub " + folder + "/stub.exe --decompressor " + folder +
               "/blob.bin --program " + folder + "/" + program + " --document " + folder + "/doc.txt --licence " +
               folder + "/eula.txt --whats-new " + folder + "/new.htm";
    }

    std::string folder;
};

TEST_F(Packer, WritesTheLayoutAndASummary) {
    PackerRun run = RunPacker(Arguments("Setup.exe"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Bytes image = ReadFile(folder + "/Setup.exe");
    EXPECT_EQ(CountPayloadPieces(image.data(), static_cast<uint32_t>(image.size())), 6u);
    for (const char* expected : {"stub", "decompressor", "program", "what's new", "5000"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << " missing in:\n" << run.output;
}

TEST_F(Packer, TheOutputPassesTheLoadersCheck) {
    ASSERT_EQ(RunPacker(Arguments("Setup.exe")).exitCode, 0);
    Bytes image = ReadFile(folder + "/Setup.exe");
    PayloadLayout layout;
    ASSERT_EQ(CheckPayloadImage(image.data(), static_cast<uint32_t>(image.size()), &layout), PayloadKind::Installer);
    EXPECT_EQ(layout.record.elementCount, 5u);
    EXPECT_EQ(layout.decompressorCode.length, 8500u);
    EXPECT_EQ(layout.raw.length, 5000u);
}

TEST_F(Packer, IdenticalInputsGiveIdenticalOutput) {
    ASSERT_EQ(RunPacker(Arguments("a.exe")).exitCode, 0);
    ASSERT_EQ(RunPacker(Arguments("b.exe")).exitCode, 0);
    EXPECT_TRUE(ReadFile(folder + "/a.exe") == ReadFile(folder + "/b.exe"));
}

TEST_F(Packer, Refusals) {
    Bytes withSeparator(100, 'x');
    Bytes separator = Separator();
    withSeparator.insert(withSeparator.begin() + 40, separator.begin(), separator.end());
    WriteFile(folder + "/separated.exe", withSeparator);
    WriteFile(folder + "/huge.txt", Bytes(500001, 'h'));
    WriteFile(folder + "/signed.exe", test_installer::Signed(test_installer::FakeStub()));
    Bytes longStub = test_installer::FakeStub();
    longStub.push_back(0);
    WriteFile(folder + "/long.exe", longStub);
    WriteFile(folder + "/short.bin", Bytes(8430, 0xC3));
    const std::string stubOption = " --stub " + folder + "/";

    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"a missing file", Arguments("out.exe", "absent.exe"), "absent.exe (program): cannot be read"},
        {"a separator inside the program", Arguments("out.exe", "separated.exe"),
         "separated.exe (program): holds the payload separator at offset 40"},
        {"an element over 500,000 bytes",
         Arguments("out.exe") + " --document " + folder + "/huge.txt", "huge.txt (document): is 500001 bytes"},
        {"half of the advertising runtime", Arguments("out.exe") + " --ad-licence " + folder + "/doc.txt",
         "is required (the advertising runtime's files come all together)"},
        {"a stub that is not a program", Arguments("out.exe") + stubOption + "doc.txt",
         "doc.txt (stub): is not a 32-bit Windows program"},
        {"a signed stub", Arguments("out.exe") + stubOption + "signed.exe",
         "signed.exe (stub): is signed; pack the unsigned stub and sign the installer"},
        {"a stub with bytes after its image", Arguments("out.exe") + stubOption + "long.exe",
         "long.exe (stub): is 1537 bytes but its program image 1536"},
        {"a decompressor that ends inside its entry jump",
         Arguments("out.exe") + " --decompressor " + folder + "/short.bin",
         "short.bin (decompressor): is 8430 bytes; its entry jump ends at 8431"},
        {"no output", "--program x", "--output is required"},
        {"an option without its value", Arguments("out.exe") + " --licence", "--licence needs a value"},
        {"an unknown option", Arguments("out.exe") + " --colour blue", "unknown option --colour"},
    };
    for (const Case& c : cases) {
        PackerRun run = RunPacker(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ":\n" << run.output;
        EXPECT_FALSE(Exists(folder + "/out.exe")) << c.name;
        EXPECT_FALSE(Exists(folder + "/out.exe.partial")) << c.name;
    }
}

TEST_F(Packer, HelpExplainsTheOptions) {
    PackerRun run = RunPacker("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("--ad-htmdeng"), std::string::npos);
}

TEST(PackerLayout, JoinsWithSeparatorsAndNamesTheOffendingPiece) {
    std::vector<PackerPiece> pieces = {{"a", "stub", {1, 2}}, {"b", "decompressor", {3}}};
    Bytes image;
    std::string error;
    ASSERT_TRUE(JoinPieces(pieces, &image, &error));
    EXPECT_EQ(image.size(), 2u + 25u + 1u);
    EXPECT_EQ(FindSeparatorIn(image), 2);

    Bytes bad(10, 7);
    Bytes separator = Separator();
    bad.insert(bad.end(), separator.begin(), separator.end());
    pieces.push_back({"c.txt", "document", bad});
    EXPECT_FALSE(JoinPieces(pieces, &image, &error));
    EXPECT_EQ(error, "c.txt (document): holds the payload separator at offset 10 of its stored bytes; the installer "
                     "would split there");
}
}  // namespace
