#include "tools/installer_listing.h"

#include "codec/crc32.h"
#include "payload/payload_check.h"
#include "tools/installer_pieces.h"

namespace {
ListedElement StubElement(const std::vector<uint8_t>& image, const InstallerPieces& pieces) {
    ListedElement stub;
    stub.storedSize = stub.rawSize = pieces.stub.imageEnd;
    std::vector<uint8_t> packed(image.begin(), image.begin() + pieces.stub.imageEnd);
    // Signing changed two header fields; the uninstaller gets them back.
    if (pieces.hasRecord) {
        PayloadLayout layout;
        layout.stub = pieces.stub;
        layout.record = pieces.record;
        RestorePackedStub(packed.data(), layout);
    }
    stub.crc32 = Crc32(packed.data(), static_cast<uint32_t>(packed.size()));
    return stub;
}

ListedElement StoredElement(const std::vector<uint8_t>& image, int element, const PayloadPiece& piece) {
    ListedElement listed;
    listed.element = element;
    listed.offset = piece.start;
    listed.storedSize = listed.rawSize = piece.length;
    listed.crc32 = Crc32(image.data() + piece.start, piece.length);
    return listed;
}

ElementMethod MethodOf(uint8_t filter) {
    switch (filter) {
    case kSegmentFilterX86: return ElementMethod::LzmaX86;
    case kSegmentFilterX86CodeSections: return ElementMethod::LzmaX86CodeSections;
    case kSegmentFilterX86CodeSectionsJcc: return ElementMethod::LzmaX86CodeSectionsJcc;
    default: return ElementMethod::Lzma;
    }
}

ListedElement CompressedElement(const std::vector<uint8_t>& image, int element, const PayloadPiece& piece) {
    ListedElement listed;
    listed.element = element;
    listed.offset = piece.start;
    listed.storedSize = piece.length;
    SegmentHeader header;
    if (piece.length < kSegmentHeaderSize || !ReadSegmentHeader(image.data() + piece.start, &header)) {
        listed.method = ElementMethod::Unreadable;
        return listed;
    }
    listed.rawSize = header.uncompressedLength;
    listed.method = MethodOf(header.filter);
    listed.lc = header.lzmaProperties % 9;
    listed.lp = header.lzmaProperties / 9 % 5;
    listed.pb = header.lzmaProperties / 45;
    listed.crc32 = header.crc32;
    return listed;
}
}  // namespace

InstallerListing ListInstaller(const std::vector<uint8_t>& image) {
    InstallerListing listing;
    listing.fileSize = static_cast<uint32_t>(image.size());
    LoadedInstaller loaded = LoadInstaller(image);
    listing.verdict = loaded.kind;
    listing.damage = loaded.damage;

    InstallerPieces pieces = FindInstallerPieces(image.data(), listing.fileSize);
    listing.headersReadable = pieces.headersReadable;
    if (!pieces.headersReadable) return listing;
    listing.stubSize = pieces.stub.imageEnd;
    listing.hasSignature = pieces.isSigned;
    listing.signatureOffset = pieces.stub.certificateStart;
    listing.signatureSize = pieces.stub.certificateSize;
    if (!pieces.stubComplete) return listing;

    listing.elements.push_back(StubElement(image, pieces));
    for (size_t k = 0; k < pieces.elements.size(); ++k) {
        const int element = static_cast<int>(k) + 1;
        listing.elements.push_back(element == kElementProgram ? StoredElement(image, element, pieces.elements[k])
                                                              : CompressedElement(image, element, pieces.elements[k]));
    }
    return listing;
}
