// Signed installers, as release engineers make them: the packed installer
// signed (Authenticode) with a throwaway key and certificate made on the spot,
// the signature verified, then run. The loader must take the certificate
// table at the end for what it is, and hand out the stub as it was packed.
#include <gtest/gtest.h>
#include <windows.h>

#include <prsht.h>

#include <string>
#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"
#include "tests/wine/driver/unix_command.h"
#include "tests/wine/driver/windows.h"
#include "tests/wine/driver/wizard.h"
#include "tests/wine/payload_probe_run.h"

namespace {
using Bytes = std::vector<unsigned char>;
const DWORD kTimeoutMs = 60000;

class SignedInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchDirectory("signed");
        key = UnixPathOf(folder + "key.pem");
        certificate = UnixPathOf(folder + "certificate.pem");
        ASSERT_FALSE(key.empty());
        UnixCommandResult made =
            RunUnixCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                            "/CN=TarnixFTP test signer", "-keyout", key, "-out", certificate},
                           kTimeoutMs);
        ASSERT_TRUE(made.finished && made.exitStatus == 0) << made.output;
    }

    // Signs a copy of file into the scratch folder under name and verifies
    // the signature; returns the copy's path.
    std::string SignedCopy(const std::string& file, const std::string& name) {
        std::string in = UnixPathOf(file), out = UnixPathOf(folder + name);
        UnixCommandResult signing = RunUnixCommand(
            {"osslsigncode", "sign", "-certs", certificate, "-key", key, "-n", "TarnixFTP", "-in", in, "-out", out},
            kTimeoutMs);
        EXPECT_TRUE(signing.finished && signing.exitStatus == 0) << signing.output;
        UnixCommandResult verifying =
            RunUnixCommand({"osslsigncode", "verify", "-CAfile", certificate, "-in", out}, kTimeoutMs);
        EXPECT_TRUE(verifying.finished && verifying.exitStatus == 0) << verifying.output;
        EXPECT_NE(verifying.output.find("Signature verification: ok"), std::string::npos) << verifying.output;
        EXPECT_GT(ReadFileBytes(folder + name).size(), ReadFileBytes(file).size()) << name << " holds no signature";
        return folder + name;
    }

    std::string folder, key, certificate;
};

// The payload probe links the installer's own loader: signed, it loads every
// element, and element 0 (what the installation writes as "Uninstall.exe")
// is the unsigned stub byte for byte: no certificate entry, the packed
// checksum. A signed bare stub is still the uninstaller.
TEST_F(SignedInstaller, LoadsEveryElementAndTheStubAsPacked) {
    std::string probe = SignedCopy(BuildFile("dist\\PayloadProbe.exe"), "SignedProbe.exe");
    std::string out = MakeScratchDirectory("signed-out");
    ASSERT_EQ(RunPayloadProbe(probe, out), 5u);
    ASSERT_NO_FATAL_FAILURE(ExpectSampleElements(out));

    std::string bare = SignedCopy(BuildFile("PayloadProbe.exe"), "SignedBareProbe.exe");
    EXPECT_EQ(RunPayloadProbe(bare, MakeScratchDirectory("signed-bare-out")), 1u);

    // Damage after signing is still damage.
    Bytes damaged = ReadFileBytes(probe);
    damaged[damaged.size() / 2] ^= 0x01;
    ASSERT_TRUE(WriteFileBytes(folder + "DamagedSignedProbe.exe", damaged));
    EXPECT_EQ(RunPayloadProbe(folder + "DamagedSignedProbe.exe", out), kProbeDamaged);
}

// The real installer, signed, gets past the payload check into the install
// run: its wizard opens and no damage message is shown.
TEST_F(SignedInstaller, SetupStartsTheInstallRun) {
    std::string setupFolder = MakeScratchDirectory("signed-setup");
    std::string setup = SignedCopy(BuildFile("dist\\Setup.exe"), "Setup.exe");
    ASSERT_TRUE(CopyFileA(setup.c_str(), (setupFolder + "Setup.exe").c_str(), FALSE));
    StartedProcess started = StartProgram("\"" + setupFolder + "Setup.exe\"", setupFolder);
    ASSERT_NE(started.process, nullptr);
    HWND sheet = WaitForWizardSheet(started.id, kTimeoutMs);
    EXPECT_NE(sheet, nullptr) << "the install run did not start";
    EXPECT_EQ(WaitForMessageBox("Setup", started.id, 0), nullptr) << "a message box instead of the wizard";
    if (sheet) PressWizardButton(sheet, PSBTN_CANCEL);
    DWORD exitCode = 0xDEAD;
    EXPECT_TRUE(WaitForProcessEnd(started, kTimeoutMs, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EndProcess(started);
}
}  // namespace
