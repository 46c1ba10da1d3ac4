#include "install/shortcut.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "install/com_reference.h"

namespace {
// The shell's public identifiers, spelled out here so that the stub needs no
// GUID library.
const CLSID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kPersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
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

    // A target the link object rejects would leave a link to whatever the
    // object then holds: no link is made.
    result = link->SetPath(targetPath);
    if (FAILED(result)) return result;
    link->SetDescription(description);
    result = link->SetWorkingDirectory(workingDirectory);
    if (FAILED(result)) return result;
    return file->Save(widePath, TRUE);
}
