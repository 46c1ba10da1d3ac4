#include "tools/installer_loading.h"

#include "codec/payload_format.h"
#include "payload/payload_check.h"
#include "tools/element_table.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Copy(const std::vector<uint8_t>& image, const PayloadPiece& piece) {
    return Bytes(image.begin() + piece.start, image.begin() + piece.start + piece.length);
}

// The loader's steps after its check passed: the restored stub, the raw
// segment, then each compressed segment decoded. A segment that does not
// decode is damage the record could not see (a packer fault, or a record
// forged to match).
bool SplitCheckedImage(const Bytes& image, const PayloadLayout& layout, LoadedInstaller* loaded) {
    Bytes stub(image.begin(), image.begin() + layout.stub.imageEnd);
    RestorePackedStub(stub.data(), layout);
    loaded->elements.push_back(std::move(stub));
    loaded->elements.push_back(Copy(image, layout.raw));

    Bytes output(kSegmentMaxOutput);
    const uint8_t* compressed = image.data() + layout.compressed.start;
    PayloadPieceScanner scanner(compressed, layout.compressed.length);
    PayloadPiece piece;
    while (scanner.Next(&piece)) {
        const int element = static_cast<int>(loaded->elements.size());
        const uint32_t start = layout.compressed.start + piece.start;
        const uint8_t* segment = image.data() + start;
        uint32_t count = SEGMENT_DAMAGED;
        if (SegmentFitsPiece(segment, piece.length)) count = DecodeSegment(segment, output.data());
        if (count > kSegmentMaxOutput) {
            loaded->damage = {ElementLabel(element), start, "does not decode to the bytes its header describes"};
            return false;
        }
        loaded->elements.emplace_back(output.begin(), output.begin() + count);
    }
    return true;
}
}  // namespace

LoadedInstaller LoadInstaller(const std::vector<uint8_t>& image) {
    LoadedInstaller loaded;
    const uint32_t length = static_cast<uint32_t>(image.size());
    PayloadLayout layout;
    switch (CheckPayloadImage(image.data(), length, &layout)) {
    case PayloadKind::BareStub:
        loaded.kind = LoadedKind::BareStub;
        loaded.elements.emplace_back(image.begin(), image.begin() + layout.stub.imageEnd);
        return loaded;
    case PayloadKind::Installer:
        if (SplitCheckedImage(image, layout, &loaded)) {
            loaded.kind = LoadedKind::Installer;
            return loaded;
        }
        break;
    case PayloadKind::Damaged:
        loaded.damage = DiagnoseDamage(image.data(), length);
        break;
    }
    loaded.elements.clear();
    return loaded;
}
