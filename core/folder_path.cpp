#include "core/folder_path.h"

#include "core/ansi_text.h"
#include "core/ascii_case.h"
#include "core/constants.h"

CString WithTrailingBackslash(const CString& folder) {
    CString result = folder;
    if (!EndsWithBackslash(result, result.GetLength())) result += '\\';
    return result;
}

CString WithoutTrailingBackslash(const CString& folder) {
    int length = folder.GetLength();
    return CString(folder, EndsWithBackslash(folder, length) ? length - 1 : length);
}

CString ProposedInstallFolder(const CString& picked) {
    // The last name: from after the last one-byte backslash that has a
    // character after it, to the end or a final backslash.
    int start = 0, end = 0;
    for (int at = 0; at < picked.GetLength();) {
        int bytes = CharacterBytes(picked, at, picked.GetLength());
        if (bytes == 1 && picked[at] == '\\') {
            if (at + 1 < picked.GetLength()) start = at + 1;
        } else {
            end = at + bytes;
        }
        at += bytes;
    }
    if (end < start) end = start;
    const char own[] = PROGRAMS_GROUP_NAME;
    bool isOwn = end - start == static_cast<int>(sizeof(own)) - 1;
    for (int i = 0; isOwn && own[i]; ++i) isOwn = SameIgnoringAsciiCase(picked[start + i], own[i]);
    // One string, appended to in place and returned on every path: no
    // temporary to copy into it.
    CString proposed = isOwn ? picked : WithTrailingBackslash(picked);
    if (!isOwn) proposed += PROGRAMS_GROUP_NAME;
    return proposed;
}
