// Reading this executable's own file into payload elements.
#include <stdlib.h>
#include <string.h>

#include "app/payload_scan.h"
#include "app/setup_app.h"

namespace {
uint8_t* CopyBytes(const uint8_t* bytes, uint32_t length) {
    uint8_t* copy = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (copy) memcpy(copy, bytes, length);
    return copy;
}
}  // namespace

void CSetupApp::LoadPayload() {
    char path[MAX_PATH];
    DWORD pathLength = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (pathLength == 0 || pathLength >= MAX_PATH) return;

    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return;
    DWORD length = file.GetLength();
    if (length == static_cast<DWORD>(-1)) return;
    uint8_t* image = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (!image) return;
    if (file.Read(image, length) != length) {
        free(image);
        return;
    }
    file.Close();

    // Segments are kept as stored for now (the decompressor, piece 1, is not
    // an element); decompression comes with the payload loader proper.
    PayloadPieceScanner scanner(image, length);
    PayloadPiece piece;
    for (uint32_t index = 0; scanner.Next(&piece); ++index) {
        if (index == 1) continue;
        m_payload.Add({CopyBytes(image + piece.start, piece.length), piece.length});
    }
    free(image);
}
