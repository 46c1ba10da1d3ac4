// Any "Install" value as the registry could hand it over: the split must
// read nothing past the count, and every part must be a string that lies in
// the record (ASan watches the reads).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/install_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInstallRecordSize) return 0;  // the readers refuse longer values before splitting
    // An exactly sized copy, so that a read past the count is caught.
    std::unique_ptr<uint8_t[]> record(new uint8_t[size ? size : 1]);
    std::memcpy(record.get(), data, size);
    const uint32_t count = static_cast<uint32_t>(size);
    InstallRecordParts parts = SplitInstallRecord(record.get(), count);

    // The parts follow one another, each ended by its NUL or by the data's end.
    const CString* strings[] = {&parts.installFolder, &parts.desktopFolder, &parts.programsFolder};
    uint32_t at = 0;
    for (const CString* part : strings) {
        uint32_t length = static_cast<uint32_t>(part->GetLength());
        if (std::strlen(*part) != length || at + length > count) std::abort();
        if (std::memcmp(*part, record.get() + at, length) != 0) std::abort();
        if (at + length < count && record[at + length] != 0) std::abort();
        at = at + length < count ? at + length + 1 : count;
    }
    return 0;
}
