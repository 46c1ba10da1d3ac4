// Installers packed with the packer's own layout code from known elements,
// for the tests that read installers back: what went in, and where each
// element's stored bytes begin.
#pragma once

#include <string>
#include <vector>

#include "tests/unit/test_installer.h"

namespace packed_installer {
using test_installer::Bytes;

// image, and what it was packed from: elements[0] the stub, [1] the
// program, then the compressed elements, element k with filter k % 4 of
// codec/payload_format.h (no filter, x86 over the whole element, x86 in the
// code sections, and with the conditional jumps), so that a listing meets
// every method.
struct Packed {
    Bytes image;
    std::vector<Bytes> elements;
};

inline Packed Pack(size_t elementCount) {
    using namespace test_installer;
    Packed packed;
    packed.elements = {FakeStub(), Text("program ", 3000)};
    std::vector<PackerPiece> pieces = {{"stub.exe", "stub", FakeStub()},
                                       {"blob.bin", "decompressor", FakeDecompressor()},
                                       {"program.exe", "program", packed.elements[1]}};
    for (size_t element = 2; element < elementCount; ++element) {
        Bytes content = Text("element " + std::to_string(element) + " text ", 700 + 131 * element);
        SegmentSettings settings = StrongestPresetSettings(false);
        settings.filter = static_cast<uint8_t>(element % 4);
        pieces.push_back({"element", "compressed", EncodeSegmentWith(content, settings).segment});
        packed.elements.push_back(content);
    }
    std::string error;
    if (!BuildInstaller(pieces, &packed.image, &error)) packed.image.clear();
    return packed;
}

inline PayloadLayout LayoutOf(const Bytes& image) {
    PayloadLayout layout = {};
    CheckPayloadImage(image.data(), static_cast<uint32_t>(image.size()), &layout);
    return layout;
}

// Where each element's stored bytes begin in an intact image: [0] the stub,
// [1] the raw segment, then the compressed ones.
inline std::vector<uint32_t> ElementStarts(const Bytes& image) {
    PayloadLayout layout = LayoutOf(image);
    std::vector<uint32_t> starts = {0, layout.raw.start};
    PayloadPieceScanner scanner(image.data() + layout.compressed.start, layout.compressed.length);
    PayloadPiece piece;
    while (scanner.Next(&piece)) starts.push_back(layout.compressed.start + piece.start);
    return starts;
}
}  // namespace packed_installer
