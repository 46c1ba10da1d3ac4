// The packer as a user meets it: its refusals, its summary, its output, and
// reading installers back (list, verify, extract), signed and damaged ones too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "payload/payload_check.h"
#include "payload/payload_scan.h"
#include "tests/unit/packed_installer.h"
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

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The compressed elements of a full payload and the files they come from.
struct ElementFile {
    const char* option;
    const char* file;       // in the test's folder
    const char* extracted;  // the name extract writes
};
const ElementFile kElementFiles[] = {
    {"--program", "program.exe", "TarnixFTP.exe"},      {"--document", "doc.txt", "VO3Zevade.txt"},
    {"--licence", "eula.txt", "EULA.txt"},              {"--whats-new", "new.htm", "WhatsNew.htm"},
    {"--ad-licence", "adlicence.txt", "AdRuntimeLicence.txt"}, {"--ad-image", "adimage.dll", "AdImage.dll"},
    {"--ad-ipc-client", "ipc.dll", "IPCClient.dll"},   {"--ad-setup", "setup.exe", "msipcsv.exe"},
    {"--ad-tfde", "tfde.dll", "tfde.dll"},              {"--ad-htmdeng", "htmdeng.exe", "htmdeng.exe"},
};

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
        WriteFile(folder + "/adlicence.txt", test_installer::Text("Runtime licence. ", 4000));
        // The runtime's files: programs (the stub image serves as one) and text.
        Bytes library = test_installer::FakeStub();
        library.insert(library.end(), 3000, 0xE8);
        WriteFile(folder + "/adimage.dll", library);
        WriteFile(folder + "/ipc.dll", test_installer::Text("IPC client ", 7000));
        WriteFile(folder + "/setup.exe", test_installer::FakeStub());
        WriteFile(folder + "/tfde.dll", Bytes(2000, 't'));
        WriteFile(folder + "/htmdeng.exe", test_installer::Text("htmdeng ", 9000));
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    std::string Arguments(const std::string& output, const std::string& program = "program.exe") {
        return "--output " + folder + "/" + output + " --stub " + folder + "/stub.exe --decompressor " + folder +
               "/blob.bin --program " + folder + "/" + program + " --document " + folder + "/doc.txt --licence " +
               folder + "/eula.txt --whats-new " + folder + "/new.htm";
    }

    // All eleven elements, from the files above and the fake stub.
    std::string FullArguments(const std::string& output) {
        std::string arguments = "--output " + folder + "/" + output + " --stub " + folder + "/stub.exe" +
                                " --decompressor " + folder + "/blob.bin";
        for (const ElementFile& element : kElementFiles)
            arguments += std::string(" ") + element.option + " " + folder + "/" + element.file;
        return arguments;
    }

    // Packs all eleven elements into output; stops the test when that fails.
    void PackAll(const std::string& output, const std::string& extra = "") {
        PackerRun run = RunPacker(FullArguments(output) + extra);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }

    // Extracts into a new folder and checks every file against what was
    // packed: element 0 against `stub`.
    void ExpectExtractedAsPacked(const std::string& installer, const std::string& stub) {
        const std::string out = folder + "/out-" + installer;
        PackerRun run = RunPacker("extract " + folder + "/" + installer + " " + out);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(ReadFile(out + "/Uninstall.exe") == ReadFile(stub)) << installer;
        for (const ElementFile& element : kElementFiles)
            EXPECT_TRUE(ReadFile(out + "/" + element.extracted) == ReadFile(folder + "/" + element.file))
                << installer << ": " << element.extracted;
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

TEST_F(Packer, HelpDocumentsEveryCommand) {
    for (const char* help : {"--help", "help", "pack --help", "--output x --help"}) {
        PackerRun run = RunPacker(help);
        EXPECT_EQ(run.exitCode, 0) << help;
        for (const char* expected : {"--ad-htmdeng", "--fast", "--threads", "list [--json] INSTALLER",
                                     "verify INSTALLER", "extract INSTALLER FOLDER", "AdRuntimeLicence.txt"})
            EXPECT_TRUE(Contains(run.output, expected)) << help << ": " << expected;
    }
}

TEST_F(Packer, CommandLineMistakes) {
    const std::string installer = folder + "/Setup.exe";
    struct Case {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"list", "list takes [--json] and one installer"},
        {"list --yaml " + installer, "list takes [--json] and one installer"},
        {"verify", "verify takes one installer"},
        {"verify " + installer + " " + installer, "verify takes one installer"},
        {"extract " + installer, "extract takes an installer and a folder"},
        {"verify " + folder + "/absent.exe", "absent.exe: cannot be read"},
        {"extract " + folder + "/absent.exe " + folder + "/out", "absent.exe: cannot be read"},
        {Arguments("out.exe") + " --threads 0", "--threads takes a count from 1 to 64, not 0"},
        {Arguments("out.exe") + " --threads many", "--threads takes a count from 1 to 64, not many"},
    };
    for (const Case& c : cases) {
        PackerRun run = RunPacker(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.arguments << ":\n" << run.output;
    }
    EXPECT_FALSE(Exists(folder + "/out"));
}

TEST_F(Packer, ListVerifyAndExtractAPackedInstaller) {
    ASSERT_NO_FATAL_FAILURE(PackAll("Setup.exe"));
    const std::string installer = folder + "/Setup.exe";

    PackerRun verify = RunPacker("verify " + installer);
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    EXPECT_TRUE(Contains(verify.output, "intact: 11 elements")) << verify.output;

    PackerRun list = RunPacker("list " + installer);
    EXPECT_EQ(list.exitCode, 0) << list.output;
    for (const char* expected : {"stub: 1536 bytes", "signature: none", "Uninstall.exe", "TarnixFTP.exe",
                                 "VO3Zevade.txt", "EULA.txt", "WhatsNew.htm", "AdImage.dll", "IPCClient.dll",
                                 "msipcsv.exe", "tfde.dll", "htmdeng.exe", "element 5 is not installed as a file",
                                 "LZMA + x86 filter", "integrity: intact"})
        EXPECT_TRUE(Contains(list.output, expected)) << expected << " missing in:\n" << list.output;

    PackerRun json = RunPacker("list --json " + installer);
    EXPECT_EQ(json.exitCode, 0) << json.output;
    for (const char* expected : {"\"verdict\": \"intact\"", "\"signature\": null", "\"number\": 10",
                                 "\"extracts_as\": \"AdRuntimeLicence.txt\"", "\"method\": \"lzma+x86\""})
        EXPECT_TRUE(Contains(json.output, expected)) << expected << " missing in:\n" << json.output;

    ASSERT_NO_FATAL_FAILURE(ExpectExtractedAsPacked("Setup.exe", folder + "/stub.exe"));
}

// A signature appended the way Authenticode tools append it: the installer
// still verifies, and element 0 comes out as the stub was packed.
TEST_F(Packer, ASignedInstallerVerifiesAndGivesBackTheUnsignedStub) {
    ASSERT_NO_FATAL_FAILURE(PackAll("Setup.exe"));
    WriteFile(folder + "/Signed.exe", test_installer::Signed(ReadFile(folder + "/Setup.exe")));
    const std::string installer = folder + "/Signed.exe";

    PackerRun verify = RunPacker("verify " + installer);
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    PackerRun list = RunPacker("list " + installer);
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_TRUE(Contains(list.output, "signature: attached, a certificate table of 1500 bytes")) << list.output;
    ASSERT_NO_FATAL_FAILURE(ExpectExtractedAsPacked("Signed.exe", folder + "/stub.exe"));
}

// The real stub and decompressor, signed by osslsigncode with a throwaway
// key, as a release is signed.
TEST_F(Packer, AnInstallerSignedByOsslsigncodeVerifiesAndExtracts) {
#if defined(STUB_PATH) && defined(DECOMPRESSOR_PATH)
    if (std::system("command -v osslsigncode > /dev/null && command -v openssl > /dev/null") != 0)
        GTEST_SKIP() << "osslsigncode or openssl is not installed";
    WriteFile(folder + "/stub.exe", ReadFile(STUB_PATH));
    WriteFile(folder + "/blob.bin", ReadFile(DECOMPRESSOR_PATH));
    ASSERT_NO_FATAL_FAILURE(PackAll("Setup.exe", " --fast"));
    const std::string key = folder + "/key.pem", certificate = folder + "/certificate.pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=TarnixFTP test' -keyout " +
                             key + " -out " + certificate + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string sign = "osslsigncode sign -certs " + certificate + " -key " + key + " -n TarnixFTP -in " +
                             folder + "/Setup.exe -out " + folder + "/Signed.exe > /dev/null 2>&1";
    ASSERT_EQ(std::system(sign.c_str()), 0);
    ASSERT_GT(ReadFile(folder + "/Signed.exe").size(), ReadFile(folder + "/Setup.exe").size());

    PackerRun verify = RunPacker("verify " + folder + "/Signed.exe");
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    PackerRun list = RunPacker("list " + folder + "/Signed.exe");
    EXPECT_TRUE(Contains(list.output, "signature: attached")) << list.output;
    ASSERT_NO_FATAL_FAILURE(ExpectExtractedAsPacked("Signed.exe", STUB_PATH));
#else
    GTEST_SKIP() << "no Windows build to take the stub from";
#endif
}

TEST_F(Packer, ADamagedInstallerIsRefusedNamingTheFirstDamagedPiece) {
    ASSERT_NO_FATAL_FAILURE(PackAll("Setup.exe"));
    const Bytes good = ReadFile(folder + "/Setup.exe");
    const std::vector<uint32_t> starts = packed_installer::ElementStarts(good);
    ASSERT_EQ(starts.size(), size_t(kFullElementCount));
    struct Case {
        const char* name;
        Bytes image;
        std::string message;
    } cases[] = {
        {"a byte flipped in the licence's stream",
         [&] {
             Bytes b = good;
             b[starts[3] + kSegmentHeaderSize + 5] ^= 0x01;
             return b;
         }(),
         "element 3 (EULA.txt) at offset " + std::to_string(starts[3]) + ": does not decode"},
        {"a byte flipped in the stub's code",
         [&] {
             Bytes b = good;
             b[0x400] ^= 0x01;
             return b;
         }(),
         "element 0 (the stub, Uninstall.exe) at offset 0: its CRC-32 is"},
        {"a file cut inside its last element", Bytes(good.begin(), good.begin() + starts[10] + 30),
         "element 10 (htmdeng.exe) at offset " + std::to_string(starts[10]) + ": is cut short"},
        {"a file cut between two elements", Bytes(good.begin(), good.begin() + starts[7] - kSeparatorLength),
         "element 7 (IPCClient.dll) at offset " + std::to_string(starts[7] - kSeparatorLength) + ": is missing"},
    };
    for (const Case& c : cases) {
        WriteFile(folder + "/Damaged.exe", c.image);
        const std::string installer = folder + "/Damaged.exe";
        PackerRun verify = RunPacker("verify " + installer);
        EXPECT_EQ(verify.exitCode, 1) << c.name;
        EXPECT_TRUE(Contains(verify.output, installer + ": is damaged: " + c.message))
            << c.name << ":\n" << verify.output;

        PackerRun extract = RunPacker("extract " + installer + " " + folder + "/out");
        EXPECT_EQ(extract.exitCode, 1) << c.name;
        EXPECT_TRUE(Contains(extract.output, c.message)) << c.name << ":\n" << extract.output;
        EXPECT_TRUE(Contains(extract.output, "; nothing extracted")) << c.name << ":\n" << extract.output;
        EXPECT_FALSE(Exists(folder + "/out/Uninstall.exe")) << c.name;

        PackerRun list = RunPacker("list " + installer);
        EXPECT_EQ(list.exitCode, 1) << c.name;
        EXPECT_TRUE(Contains(list.output, "integrity: DAMAGED: " + c.message)) << c.name << ":\n" << list.output;
    }
}

// Packing needs no command word (the build calls `packer --output ...`); the
// search stores no more than the single setting of --fast, and says how it
// stored each element.
TEST_F(Packer, TheSearchStoresNoMoreThanFast) {
    ASSERT_NO_FATAL_FAILURE(PackAll("Searched.exe"));
    PackerRun fast = RunPacker("pack " + FullArguments("Fast.exe") + " --fast --threads 1");
    ASSERT_EQ(fast.exitCode, 0) << fast.output;
    EXPECT_TRUE(Contains(fast.output, "x86 lc3 lp0 pb2 bt4 nice 273 depth 512")) << fast.output;
    EXPECT_LE(ReadFile(folder + "/Searched.exe").size(), ReadFile(folder + "/Fast.exe").size());
    for (const char* installer : {"Searched.exe", "Fast.exe"})
        ASSERT_NO_FATAL_FAILURE(ExpectExtractedAsPacked(installer, folder + "/stub.exe"));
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
