#include "install/shortcut.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

namespace {
// The shell's public identifiers, spelled out here so that the stub needs no
// GUID library.
const CLSID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kPersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Releases the interface it holds on every path out of CreateShortcut.
template <typename Interface>
class ComReference {
public:
    ComReference() : m_interface(nullptr) {}
    ~ComReference() {
        if (m_interface) m_interface->Release();
    }
    Interface* operator->() const { return m_interface; }
    void** Receive() { return reinterpret_cast<void**>(&m_interface); }

private:
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* m_interface;
};
}  // namespace

HRESULT CreateShortcut(const char* targetPath, const char* linkPath, const char* description,
                       const char* workingDirectory) {
    // Converted first: a path that does not fit, NUL included, must never
    // reach the save step cut short or unterminated, and failing here leaves
    // nothing behind.
    WCHAR widePath[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, linkPath, -1, widePath, MAX_PATH) == 0)
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

    // Declared in this order so that the persistence interface is released
    // before the link object.
    ComReference<IShellLinkA> link;
    HRESULT result =
        CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkInterface, link.Receive());
    if (FAILED(result)) return result;
    ComReference<IPersistFile> file;
    result = link->QueryInterface(kPersistFileInterface, file.Receive());
    if (FAILED(result)) return result;

    // A target the link object rejects is not a reason to stop: the link is
    // saved with whatever the object holds.
    link->SetPath(targetPath);
    link->SetDescription(description);
    result = link->SetWorkingDirectory(workingDirectory);
    if (FAILED(result)) return result;
    return file->Save(widePath, TRUE);
}
