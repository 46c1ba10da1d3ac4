// Reading an installer back as the packer's list, verify and extract do:
// every element as packed, the verdict of the loader's own check, and for a
// damaged file the first damaged piece and where it lies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/crc32.h"
#include "tests/unit/packed_installer.h"
#include "tools/damage_diagnosis.h"
#include "tools/installer_listing.h"
#include "tools/installer_loading.h"

namespace {
using namespace test_installer;
using namespace packed_installer;
const size_t kStubHeadersSize = 0x200;  // the fake stub's headers; its sections follow

TEST(LoadInstaller, GivesBackEveryElementAsPacked) {
    for (size_t count : {size_t(kProductElementCount), size_t(kFullElementCount)}) {
        Packed packed = Pack(count);
        ASSERT_FALSE(packed.image.empty());
        for (bool sign : {false, true}) {
            LoadedInstaller loaded = LoadInstaller(sign ? Signed(packed.image) : packed.image);
            ASSERT_EQ(loaded.kind, LoadedKind::Installer) << count << (sign ? " signed: " : ": ")
                                                          << DescribeDamage(loaded.damage);
            // Signed, element 0 is still the stub as packed: the uninstaller carries no stale signature.
            EXPECT_TRUE(loaded.elements == packed.elements) << count << (sign ? " signed" : "");
        }
    }
}

TEST(LoadInstaller, ABareStubIsElementZeroAloneAsItIs) {
    for (const Bytes& stub : {FakeStub(), Signed(FakeStub())}) {
        LoadedInstaller loaded = LoadInstaller(stub);
        ASSERT_EQ(loaded.kind, LoadedKind::BareStub);
        ASSERT_EQ(loaded.elements.size(), 1u);
        EXPECT_TRUE(loaded.elements[0] == Bytes(stub.begin(), stub.begin() + kStubSize));
    }
}

// A record forged to match a segment that does not decode: the check passes,
// decoding does not, as in the installer itself.
TEST(LoadInstaller, ASegmentThatDoesNotDecodeIsDamageEvenWithAMatchingRecord) {
    Packed packed = Pack(kProductElementCount);
    std::vector<uint32_t> starts = ElementStarts(packed.image);
    Bytes image = packed.image;
    image[starts[3] + kSegmentHeaderSize + 20] ^= 0x55;
    PayloadLayout layout = LayoutOf(packed.image);
    IntegrityRecord record = layout.record;
    record.compressedCrc32 = Crc32(image.data() + layout.compressed.start, layout.compressed.length);
    WriteIntegrityRecord(&record, image.data() + layout.recordStart);

    LoadedInstaller loaded = LoadInstaller(image);
    EXPECT_EQ(loaded.kind, LoadedKind::Damaged);
    EXPECT_TRUE(loaded.elements.empty());
    EXPECT_EQ(loaded.damage.piece, "element 3 (EULA.txt)");
    EXPECT_EQ(loaded.damage.offset, starts[3]);
}

struct DamageCase {
    const char* name;
    size_t elementCount;
    // Damages a good image; layout and starts describe the good one.
    std::function<Bytes(Bytes, const PayloadLayout&, const std::vector<uint32_t>&)> damage;
    std::string piece;
    std::function<uint32_t(const PayloadLayout&, const std::vector<uint32_t>&)> offset;
    std::string reason;  // a part of the reason
};

Bytes Flip(Bytes image, size_t at) {
    image[at] ^= 0x10;
    return image;
}

Bytes Cut(const Bytes& image, size_t length) { return Bytes(image.begin(), image.begin() + length); }

TEST(DiagnoseDamage, NamesTheFirstDamagedPieceAndWhereItLies) {
    using Layout = const PayloadLayout&;
    using Starts = const std::vector<uint32_t>&;
    const DamageCase cases[] = {
        {"a flipped byte in the stub's code", 5, [](Bytes b, Layout, Starts) { return Flip(b, 0x300); },
         "element 0 (the stub, Uninstall.exe)", [](Layout, Starts) { return 0u; }, "its CRC-32 is"},
        {"the stub's PE signature", 5, [](Bytes b, Layout, Starts) { return Flip(b, kPeHeader); },
         "element 0 (the stub, Uninstall.exe)", [](Layout, Starts) { return 0u; }, "no readable 32-bit"},
        {"a file cut inside the stub", 5, [](Bytes b, Layout, Starts) { return Cut(b, 0x500); },
         "element 0 (the stub, Uninstall.exe)", [](Layout, Starts) { return 0x500u; }, "is cut short"},
        {"the separator after the stub", 5, [](Bytes b, Layout, Starts) { return Flip(b, kStubSize + 3); },
         "the separator after the stub", [](Layout, Starts) { return kStubSize; }, "is missing"},
        {"the decompressor's code", 5,
         [](Bytes b, Layout l, Starts) { return Flip(b, l.decompressorCode.start + 100); },
         "the decompressor segment", [](Layout l, Starts) { return l.decompressorCode.start; }, "its CRC-32 is"},
        {"the record's element count", 5,
         [](Bytes b, Layout l, Starts) { return Flip(b, l.recordStart + 24); }, "the decompressor segment",
         [](Layout l, Starts) { return l.decompressorCode.start; }, "counts 21 elements"},
        {"the separator after the decompressor", 5,
         [](Bytes b, Layout l, Starts) { return Flip(b, l.recordStart + kIntegrityRecordSize + 2); },
         "the decompressor segment", [](Layout l, Starts) { return l.decompressorCode.start; },
         "the record or the separator after the segment is damaged"},
        {"the raw segment", 5, [](Bytes b, Layout l, Starts) { return Flip(b, l.raw.start + 1000); },
         "element 1 (TarnixFTP.exe)", [](Layout l, Starts) { return l.raw.start; }, "its CRC-32 is"},
        {"a compressed element's stream", 11,
         [](Bytes b, Layout, Starts s) { return Flip(b, s[7] + kSegmentHeaderSize + 6); },
         "element 7 (IPCClient.dll)", [](Layout, Starts s) { return s[7]; }, "does not decode"},
        {"a compressed element's stated length", 5, [](Bytes b, Layout, Starts s) { return Flip(b, s[3] + 7); },
         "element 3 (EULA.txt)", [](Layout, Starts s) { return s[3]; }, "its header states"},
        {"the runtime's licence, which is no file", 11,
         [](Bytes b, Layout, Starts s) { return Flip(b, s[5] + kSegmentHeaderSize + 6); },
         "element 5 (advertising runtime licence)", [](Layout, Starts s) { return s[5]; }, "does not decode"},
        {"a file cut inside its last element", 11,
         [](Bytes b, Layout, Starts s) { return Cut(b, s[10] + 40); }, "element 10 (htmdeng.exe)",
         [](Layout, Starts s) { return s[10]; }, "is cut short"},
        {"a file cut where a separator begins", 5,
         [](Bytes b, Layout, Starts s) { return Cut(b, s[4] - kSeparatorLength); }, "element 4 (WhatsNew.htm)",
         [](Layout, Starts s) { return s[4] - kSeparatorLength; }, "is missing"},
        {"a record counting fewer elements than there are", 11,
         [](Bytes b, Layout l, Starts) {
             b[l.recordStart + 24] = kProductElementCount;
             return b;
         },
         "element 5 (advertising runtime licence)", [](Layout, Starts s) { return s[5]; },
         "one more than the 5 elements"},
        {"bytes appended after the payload", 5,
         [](Bytes b, Layout, Starts) {
             b.push_back(0);
             return b;
         },
         "the end of the payload", [](Layout l, Starts) { return l.record.payloadEnd; },
         "1 byte after the payload's end"},
        {"a signature whose table is cut", 5,
         [](Bytes b, Layout, Starts) {
             Bytes signedImage = Signed(b);
             return Cut(signedImage, signedImage.size() - 1);
         },
         "the signature", [](Layout l, Starts) { return (l.record.payloadEnd + 7) / 8 * 8; }, "does not end where"},
        {"a signature after non-zero alignment", 5,
         [](Bytes b, Layout, Starts) {
             b.push_back(0x77);
             return Signed(b, 1500, 0x77);
         },
         "the end of the payload", [](Layout l, Starts) { return l.record.payloadEnd; }, "a signature's alignment"},
        {"the record's CRC of the compressed part", 5,
         [](Bytes b, Layout l, Starts) { return Flip(b, l.recordStart + 16); }, "the compressed elements",
         [](Layout l, Starts) { return l.compressed.start; }, "every element decodes"},

    };
    for (const DamageCase& c : cases) {
        Packed packed = Pack(c.elementCount);
        ASSERT_FALSE(packed.image.empty());
        const PayloadLayout layout = LayoutOf(packed.image);
        const std::vector<uint32_t> starts = ElementStarts(packed.image);
        Bytes damaged = c.damage(packed.image, layout, starts);

        LoadedInstaller loaded = LoadInstaller(damaged);
        ASSERT_EQ(loaded.kind, LoadedKind::Damaged) << c.name;
        EXPECT_EQ(loaded.damage.piece, c.piece) << c.name << ": " << DescribeDamage(loaded.damage);
        EXPECT_EQ(loaded.damage.offset, c.offset(layout, starts)) << c.name << ": " << DescribeDamage(loaded.damage);
        EXPECT_NE(loaded.damage.reason.find(c.reason), std::string::npos) << c.name << ": " << loaded.damage.reason;
    }
}

// Every single byte flipped (but the checksum field, which signing rewrites
// and the loader puts back): refused and explained. Past the stub's headers
// (which say where everything else lies) the piece named begins at or before
// the flip; only a flip in the record names the piece its CRC covers.
TEST(DiagnoseDamage, EveryFlipIsRefusedAndExplained) {
    const Packed packed = Pack(kProductElementCount);
    const PayloadLayout layout = LayoutOf(packed.image);
    for (size_t at = 0; at < packed.image.size(); ++at) {
        if (at >= kChecksumField && at < kChecksumField + 4) continue;
        LoadedInstaller loaded = LoadInstaller(Flip(packed.image, at));
        ASSERT_EQ(loaded.kind, LoadedKind::Damaged) << "flip at " << at;
        EXPECT_NE(loaded.damage.piece, "the installer") << "flip at " << at << ": " << loaded.damage.reason;
        bool inRecord = at >= layout.recordStart && at < layout.recordStart + kIntegrityRecordSize;
        if (at >= kStubHeadersSize && !inRecord) EXPECT_LE(loaded.damage.offset, at) << DescribeDamage(loaded.damage);
    }
}

TEST(ListInstaller, ListsEveryElementWithItsSizesMethodAndCrc) {
    Packed packed = Pack(kFullElementCount);
    const std::vector<uint32_t> starts = ElementStarts(packed.image);
    for (bool sign : {false, true}) {
        Bytes image = sign ? Signed(packed.image) : packed.image;
        InstallerListing listing = ListInstaller(image);
        EXPECT_EQ(listing.verdict, LoadedKind::Installer);
        EXPECT_EQ(listing.fileSize, image.size());
        EXPECT_EQ(listing.stubSize, kStubSize);
        EXPECT_EQ(listing.hasSignature, sign);
        if (sign) {
            EXPECT_EQ(listing.signatureSize, 1500u);
            EXPECT_EQ(listing.signatureOffset + listing.signatureSize, image.size());
        }
        ASSERT_EQ(listing.elements.size(), packed.elements.size());
        for (size_t k = 0; k < packed.elements.size(); ++k) {
            const ListedElement& element = listing.elements[k];
            const Bytes& original = packed.elements[k];
            EXPECT_EQ(element.element, int(k));
            EXPECT_EQ(element.offset, starts[k]) << k;
            EXPECT_EQ(element.rawSize, original.size()) << k;
            EXPECT_EQ(element.crc32, Crc32(original.data(), uint32_t(original.size()))) << k;
            const ElementMethod byFilter[] = {ElementMethod::Lzma, ElementMethod::LzmaX86, ElementMethod::LzmaX86CodeSections,
                                              ElementMethod::LzmaX86CodeSectionsJcc};
            ElementMethod method = k < 2 ? ElementMethod::Stored : byFilter[k % 4];
            EXPECT_EQ(element.method, method) << k;
            if (k >= 2) EXPECT_EQ(element.lc * 100 + element.lp * 10 + element.pb, 302) << k;
            if (k < 2) EXPECT_EQ(element.storedSize, original.size()) << k;
        }
    }
}

TEST(ListInstaller, ADamagedFileIsListedAsFarAsItsPiecesGo) {
    Packed packed = Pack(kFullElementCount);
    const std::vector<uint32_t> starts = ElementStarts(packed.image);
    Bytes damaged = Flip(packed.image, starts[8] + 1);  // element 8's CRC field
    InstallerListing listing = ListInstaller(damaged);
    EXPECT_EQ(listing.verdict, LoadedKind::Damaged);
    EXPECT_EQ(listing.damage.piece, "element 8 (msipcsv.exe)");
    EXPECT_EQ(listing.elements.size(), size_t(kFullElementCount));

    InstallerListing cut = ListInstaller(Cut(packed.image, starts[6] + 5));
    EXPECT_EQ(cut.verdict, LoadedKind::Damaged);
    ASSERT_EQ(cut.elements.size(), 7u);
    EXPECT_EQ(cut.elements[6].method, ElementMethod::Unreadable);

    InstallerListing bare = ListInstaller(FakeStub());
    EXPECT_EQ(bare.verdict, LoadedKind::BareStub);
    ASSERT_EQ(bare.elements.size(), 1u);
    EXPECT_EQ(bare.elements[0].rawSize, kStubSize);

    InstallerListing text = ListInstaller(Text("not a program ", 2000));
    EXPECT_EQ(text.verdict, LoadedKind::Damaged);
    EXPECT_FALSE(text.headersReadable);
    EXPECT_TRUE(text.elements.empty());
}
}  // namespace
