#include "payload/payload_loader.h"

#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "payload/decompressor.h"
#include "payload/payload_check.h"
#include "payload/payload_scan.h"
#include "codec/payload_format.h"

namespace {
// A file image in memory, released on every path.
struct FileImage {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    ~FileImage() { free(bytes); }
};

// Every byte of the file; other programs may read and write it meanwhile.
bool ReadWholeFile(const char* path, FileImage* image) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The high half and the count read are looked at only once the system
    // gave them; a failed read leaves an image nobody uses. An empty file
    // still gets a block: malloc(0) gives one, in the stub
    // (framework/process_heap.cpp) as in the C library the tests use.
    DWORD high, got;
    DWORD length = GetFileSize(file, &high);
    bool read = length != INVALID_FILE_SIZE && high == 0 &&
                (image->bytes = static_cast<uint8_t*>(malloc(length))) != nullptr &&
                ReadFile(file, image->bytes, length, &got, nullptr) && got == length;
    image->length = length;
    CloseHandle(file);
    return read;
}

// An empty piece gets a block of its own too: malloc(0) gives one.
bool AppendCopy(PayloadArray* payload, const uint8_t* bytes, uint32_t length) {
    uint8_t* copy = static_cast<uint8_t*>(malloc(length));
    if (!copy) return false;
    memcpy(copy, bytes, length);
    return payload->Add({copy, length});
}

// Decompresses one compressed piece (from a private copy, as the
// decompressor may be handed nothing that other code still reads) and
// appends a block of exactly the decoded size.
bool AppendDecompressed(PayloadArray* payload, const Decompressor& decompressor, const uint8_t* piece,
                        uint32_t length, uint8_t* outputArea) {
    if (!SegmentFitsPiece(piece, length)) return false;
    uint8_t* copy = static_cast<uint8_t*>(malloc(length));
    if (!copy) return false;
    memcpy(copy, piece, length);
    uint32_t count = decompressor.Decode(copy, outputArea);
    free(copy);
    if (count > kSegmentMaxOutput) return false;
    return AppendCopy(payload, outputArea, count);
}

// Runs only on an image that passed every check, so the decompressor that is
// made executable here is the one the packer wrote.
// Element 0, the stub, is already there.
bool SplitCheckedImage(const FileImage& image, const PayloadLayout& layout, PayloadArray* payload) {
    Decompressor decompressor;
    if (!decompressor.Load(image.bytes + layout.decompressorCode.start, layout.decompressorCode.length)) return false;
    if (!AppendCopy(payload, image.bytes + layout.raw.start, layout.raw.length)) return false;

    uint8_t* outputArea = static_cast<uint8_t*>(malloc(kSegmentMaxOutput));
    if (!outputArea) return false;
    // The pieces walked directly, as the scanner walks them (each ends at
    // the next separator, the last at the end): no inlined copy of it here.
    const uint8_t* compressed = image.bytes + layout.compressed.start;
    const uint32_t length = layout.compressed.length;
    bool intact;
    uint32_t start = 0, next;
    do {
        next = FindSeparator(compressed, start, length);
        uint32_t end = next == kNoSeparator ? length : next - kSeparatorLength;
        intact = AppendDecompressed(payload, decompressor, compressed + start, end - start, outputArea);
        start = next;
    } while (intact && next != kNoSeparator);
    free(outputArea);
    return intact;
}

// Element 0 is the stub's image; in an installer, as packed, whatever
// signing changed in the file.
bool SplitImage(const FileImage& image, PayloadArray* payload) {
    PayloadLayout layout;
    PayloadKind kind = CheckPayloadImage(image.bytes, image.length, &layout);
    if (kind == PayloadKind::Damaged || !AppendCopy(payload, image.bytes, layout.stub.imageEnd)) return false;
    if (kind == PayloadKind::BareStub) return true;
    RestorePackedStub((*payload)[kElementStub].data, layout);
    return SplitCheckedImage(image, layout, payload);
}
}  // namespace

bool LoadPayloadFile(const char* path, PayloadArray* payload) {
    FileImage image;
    if (!ReadWholeFile(path, &image)) return false;
    return SplitImage(image, payload);
}
