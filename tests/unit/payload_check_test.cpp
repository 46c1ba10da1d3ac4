// The check that stands between an installer file and anything being used
// of it: every piece against the integrity record, every separator where
// the format puts it, a signature accepted only as a signature.
#include "payload/payload_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/crc32.h"
#include "tests/unit/test_installer.h"

namespace {
using namespace test_installer;

PayloadKind Check(const Bytes& image, PayloadLayout* layout = nullptr) {
    PayloadLayout scratch;
    return CheckPayloadImage(image.data(), static_cast<uint32_t>(image.size()), layout ? layout : &scratch);
}

std::vector<size_t> SeparatorStarts(const Bytes& image) {
    std::vector<size_t> starts;
    for (uint32_t end = 0; (end = FindSeparator(image.data(), end, static_cast<uint32_t>(image.size()))) != kNoSeparator;)
        starts.push_back(end - kSeparatorLength);
    return starts;
}

// An installer whose decompressor code, just long enough for its entry
// jump, lost `cut` bytes, with a record made to match: only the length
// can tell.
Bytes ShortenedDecompressor(uint32_t cut) {
    Bytes image = Installer();
    PayloadLayout layout;
    if (Check(image, &layout) != PayloadKind::Installer) return Bytes();
    image.erase(image.begin() + layout.recordStart - cut, image.begin() + layout.recordStart);
    IntegrityRecord& record = layout.record;
    record.decompressorCrc32 = Crc32(image.data() + layout.decompressorCode.start, layout.decompressorCode.length - cut);
    record.payloadEnd -= cut;
    WriteIntegrityRecord(&record, image.data() + layout.recordStart - cut);
    return image;
}

TEST(PayloadCheck, IntactInstallersPassAndTellWhereEveryPieceLies) {
    for (size_t count : {size_t(kProductElementCount), size_t(kFullElementCount)}) {
        Bytes image = Installer(count);
        ASSERT_FALSE(image.empty());
        PayloadLayout layout;
        ASSERT_EQ(Check(image, &layout), PayloadKind::Installer) << count;
        std::vector<size_t> separators = SeparatorStarts(image);
        ASSERT_EQ(separators.size(), count);  // one before each piece after the stub
        EXPECT_EQ(layout.stub.imageEnd, kStubSize);
        EXPECT_EQ(separators[0], kStubSize);
        EXPECT_EQ(layout.decompressorCode.start, kStubSize + kSeparatorLength);
        EXPECT_EQ(layout.decompressorCode.length, DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE);
        EXPECT_EQ(layout.recordStart + kIntegrityRecordSize, separators[1]);
        EXPECT_EQ(layout.raw.start, separators[1] + kSeparatorLength);
        EXPECT_EQ(layout.raw.length, 3000u);
        EXPECT_EQ(layout.compressed.start, separators[2] + kSeparatorLength);
        EXPECT_EQ(layout.compressed.start + layout.compressed.length, image.size());
        EXPECT_EQ(layout.record.elementCount, count);
        EXPECT_EQ(layout.record.payloadEnd, image.size());
    }
}

TEST(PayloadCheck, ABareStubIsTheUninstaller) {
    EXPECT_EQ(Check(FakeStub()), PayloadKind::BareStub);
    EXPECT_EQ(Check(Signed(FakeStub())), PayloadKind::BareStub);
}

// Every single byte of an installer, flipped: refused, unless it is the
// checksum field, which signing rewrites and the loader puts back anyway.
TEST(PayloadCheck, AFlipAnywhereIsRefused) {
    const Bytes good = Installer();
    for (size_t at = 0; at < good.size(); ++at) {
        Bytes damaged = good;
        damaged[at] ^= 0x20;
        PayloadLayout layout;
        PayloadKind kind = Check(damaged, &layout);
        if (at >= kChecksumField && at < kChecksumField + 4) {
            ASSERT_EQ(kind, PayloadKind::Installer) << at;
            Bytes stub(damaged.begin(), damaged.begin() + kStubSize);
            RestorePackedStub(stub.data(), layout);
            EXPECT_TRUE(stub == FakeStub()) << at;
            continue;
        }
        ASSERT_EQ(kind, PayloadKind::Damaged) << "a flip at " << at << " went unnoticed";
    }
}

// Cut anywhere: refused, except exactly at the end of the program image,
// where the file is a bare stub and nothing of a payload can be told.
TEST(PayloadCheck, ACutAnywhereIsRefused) {
    const Bytes good = Installer();
    for (size_t keep = 0; keep < good.size(); ++keep) {
        Bytes cut(good.begin(), good.begin() + keep);
        PayloadKind expected = keep == kStubSize ? PayloadKind::BareStub : PayloadKind::Damaged;
        ASSERT_EQ(Check(cut), expected) << "cut to " << keep << " bytes";
    }
}

TEST(PayloadCheck, ShapesThePackerNeverWritesAreRefused) {
    const Bytes good = Installer();
    const std::vector<size_t> separators = SeparatorStarts(good);
    const size_t stubEnd = separators[0];
    Bytes separator;
    for (uint8_t k = 0; k < kSeparatorLength; ++k) separator.push_back(k);

    struct Case {
        std::string name;
        Bytes image;
    };
    auto image = [&](Bytes bytes, auto change) {
        change(bytes);
        return bytes;
    };
    std::vector<Case> cases = {
        {"one byte appended", image(good, [](Bytes& b) { b.push_back(0); })},
        {"a stub with bytes but no separator after its image", image(FakeStub(), [](Bytes& b) { b.resize(b.size() + 30, 0x90); })},
        {"a stub followed by 24 bytes of a separator", image(FakeStub(), [&](Bytes& b) { b.insert(b.end(), separator.begin(), separator.end() - 1); })},
        {"one separator", image(FakeStub(), [&](Bytes& b) {
             b.insert(b.end(), separator.begin(), separator.end());
             b.insert(b.end(), 9000, 0x90);
         })},
        {"two separators", image(good, [&](Bytes& b) { b.resize(separators[2]); })},
        {"a compressed segment removed with its separator",
         image(good, [&](Bytes& b) { b.erase(b.begin() + separators[3], b.begin() + separators[4]); })},
        {"the first separator moved into the stub",
         image(good, [&](Bytes& b) { b.erase(b.begin() + stubEnd - 1); })},
        {"a stub without PE headers", image(good, [](Bytes& b) { b[0] = 'X'; })},
        {"six elements", Installer(6)},
        {"four elements", Installer(4)},
        {"twelve elements", Installer(12)},
        {"a decompressor that ends inside its entry jump", ShortenedDecompressor(1)},
        {"a stub whose image ends after the file", image(good, [](Bytes& b) { Put32(b, 0x118 + 40 + 16, 0x10000000); })},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.image.empty()) << c.name;
        EXPECT_EQ(Check(c.image), PayloadKind::Damaged) << c.name;
    }
}

TEST(PayloadCheck, ADecompressorMustHoldItsWholeEntryJump) {
    EXPECT_EQ(Check(ShortenedDecompressor(0)), PayloadKind::Installer);
    for (uint32_t cut = 1; cut <= DECOMPRESSOR_ENTRY_JUMP_SIZE + 1; ++cut)
        EXPECT_EQ(Check(ShortenedDecompressor(cut)), PayloadKind::Damaged) << cut << " bytes short";
}

TEST(PayloadCheck, ASignedInstallerPassesAndItsStubComesBackAsPacked) {
    // Decompressors of eight lengths give every amount of alignment padding.
    for (size_t extra = 0; extra < kCertificateAlignment; ++extra) {
        const Bytes good = Installer(kFullElementCount, FakeStub(), FakeDecompressor(8431 + extra));
        Bytes image = Signed(good);
        PayloadLayout layout;
        ASSERT_EQ(Check(image, &layout), PayloadKind::Installer) << extra;
        EXPECT_EQ(layout.compressed.start + layout.compressed.length, good.size());
        Bytes stub(image.begin(), image.begin() + layout.stub.imageEnd);
        RestorePackedStub(stub.data(), layout);
        EXPECT_TRUE(stub == FakeStub());
    }
}

// An installer whose length is not a multiple of 8, so that signing pads it.
Bytes UnalignedInstaller() {
    for (size_t extra = 0;; ++extra) {
        Bytes image = Installer(kProductElementCount, FakeStub(), FakeDecompressor(8431 + extra));
        if (image.size() % kCertificateAlignment) return image;
    }
}

// The image with its certificate entry set to start and size.
Bytes WithEntry(Bytes image, uint32_t start, uint32_t size) {
    Put32(image, kCertificateEntry, start);
    Put32(image, kCertificateEntry + 4, size);
    return image;
}

TEST(PayloadCheck, OnlyASignatureMayFollowThePayload) {
    const Bytes good = UnalignedInstaller();
    const Bytes signed_ = Signed(good);
    const uint32_t payloadEnd = static_cast<uint32_t>(good.size());
    const uint32_t length = static_cast<uint32_t>(signed_.size());
    const uint32_t tableStart = length - 1500;
    Bytes eightZeros = good;
    eightZeros.resize(tableStart + 8, 0);
    eightZeros.resize(eightZeros.size() + 1500, 0x5A);
    Bytes trailing = signed_;
    trailing.push_back(0);

    struct Case {
        const char* name;
        Bytes image;
    } cases[] = {
        {"padding that is not zero", Signed(good, 1500, 0x01)},
        {"bytes after the table", trailing},
        {"eight bytes of padding", WithEntry(eightZeros, tableStart + 8, 1500)},
        {"a table that starts inside the payload", WithEntry(signed_, payloadEnd - 4, length - (payloadEnd - 4))},
        {"a table entry of size 0", WithEntry(signed_, tableStart, 0)},
        {"a table that ends before the file", WithEntry(signed_, tableStart, 1499)},
        {"a table past the end of the file", WithEntry(signed_, length + 100, 1500)},
        {"an unsigned file with a table entry", WithEntry(good, payloadEnd, 0)},
    };
    ASSERT_EQ(Check(signed_), PayloadKind::Installer);
    for (const Case& c : cases) EXPECT_EQ(Check(c.image), PayloadKind::Damaged) << c.name;
}
}  // namespace
