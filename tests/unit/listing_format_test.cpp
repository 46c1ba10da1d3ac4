// What `packer list` prints, for people and for scripts.
#include "tools/listing_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {
InstallerListing SignedListing() {
    InstallerListing listing;
    listing.fileSize = 5000;
    listing.headersReadable = true;
    listing.stubSize = 1536;
    listing.hasSignature = true;
    listing.signatureOffset = 3500;
    listing.signatureSize = 1500;
    listing.verdict = LoadedKind::Installer;
    ListedElement stub;
    stub.storedSize = stub.rawSize = 1536;
    stub.crc32 = 0x0A0B0C0D;
    ListedElement licence;
    licence.element = 5;
    licence.offset = 2000;
    licence.storedSize = 300;
    licence.rawSize = 900;
    licence.method = ElementMethod::Lzma;
    licence.lc = 3;
    licence.pb = 0;
    licence.crc32 = 0xDEADBEEF;
    ListedElement library = licence;
    library.element = 6;
    library.method = ElementMethod::LzmaX86;
    library.lc = 2;
    library.pb = 1;
    ListedElement client = library;
    client.element = 7;
    client.method = ElementMethod::LzmaX86CodeSections;
    ListedElement setup = library;
    setup.element = 8;
    setup.method = ElementMethod::LzmaX86CodeSectionsJcc;
    setup.lc = 1;
    listing.elements = {stub, licence, library, client, setup};
    return listing;
}

TEST(ListingFormat, TextShowsEveryFactOnce) {
    const std::string text = FormatListing("Setup.exe", SignedListing());
    for (const char* expected : {
             "Setup.exe: 5000 bytes\n", "stub: 1536 bytes\n",
             "signature: attached, a certificate table of 1500 bytes at offset 3500\n", "Uninstall.exe", "0a0b0c0d",
             "LZMA lc3 lp0 pb0", "LZMA + x86 filter lc2 lp0 pb1", "LZMA + x86 filter, code sections lc2 lp0 pb1",
             "LZMA + x86 filter, code sections + Jcc lc1 lp0 pb1", "AdImage.dll", "deadbeef",
             "element 5 is not installed as a file", "integrity: intact"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing in:\n" << text;
    }
}

// The longest method still leaves a blank before the CRC-32 column.
TEST(ListingFormat, TheMethodColumnHoldsTheLongestMethod) {
    const std::string text = FormatListing("Setup.exe", SignedListing());
    EXPECT_NE(text.find("LZMA + x86 filter, code sections + Jcc lc1 lp0 pb1 deadbeef"), std::string::npos) << text;
    size_t column = std::string::npos;
    for (size_t line = text.find("deadbeef"); line != std::string::npos; line = text.find("deadbeef", line + 1)) {
        size_t start = text.rfind('\n', line) + 1;
        if (column == std::string::npos) column = line - start;
        EXPECT_EQ(line - start, column) << text;
    }
}

TEST(ListingFormat, VerdictsSayWhatWasFound) {
    InstallerListing listing = SignedListing();
    listing.verdict = LoadedKind::Damaged;
    listing.damage = {"element 6 (AdImage.dll)", 2300, "does not decode"};
    EXPECT_EQ(DescribeVerdict(listing), "DAMAGED: element 6 (AdImage.dll) at offset 2300: does not decode");
    listing.verdict = LoadedKind::BareStub;
    EXPECT_NE(DescribeVerdict(listing).find("bare stub"), std::string::npos);
}

TEST(ListingFormat, JsonCarriesTheSameFactsForScripts) {
    InstallerListing listing = SignedListing();
    const std::string json = FormatListingJson("C:\\odd \"name\".exe", listing);
    for (const char* expected : {
             "\"file\": \"C:\\\\odd \\\"name\\\".exe\"", "\"size\": 5000", "\"stub_size\": 1536",
             "\"signature\": {\"offset\": 3500, \"size\": 1500}", "\"installs_as\": \"Uninstall.exe\"",
             "\"installs_as\": null, \"extracts_as\": \"AdRuntimeLicence.txt\"", "\"method\": \"lzma+x86\"",
             "\"method\": \"lzma+x86-code\", \"lc\": 2", "\"method\": \"lzma+x86-code-jcc\", \"lc\": 1",
             "\"lc\": 2, \"lp\": 0, \"pb\": 1", "\"crc32\": \"deadbeef\"", "\"verdict\": \"intact\"",
             "\"intact\": true", "\"damage\": null"}) {
        EXPECT_NE(json.find(expected), std::string::npos) << expected << " missing in:\n" << json;
    }
    listing.verdict = LoadedKind::Damaged;
    listing.hasSignature = false;
    listing.damage = {"element 6 (AdImage.dll)", 2300, "its header states 12 compressed bytes\n"};
    const std::string damaged = FormatListingJson("x", listing);
    for (const char* expected : {"\"signature\": null", "\"intact\": false",
                                 "\"damage\": {\"piece\": \"element 6 (AdImage.dll)\", \"offset\": 2300, \"reason\": "
                                 "\"its header states 12 compressed bytes\\u000a\"}"}) {
        EXPECT_NE(damaged.find(expected), std::string::npos) << expected << " missing in:\n" << damaged;
    }
}
}  // namespace
