#include "core/folder_path.h"

#include "core/ascii_case.h"
#include "core/constants.h"

CString WithTrailingBackslash(const CString& folder) {
    CString result = folder;
    if (result.IsEmpty() || result[result.GetLength() - 1] != '\\') result += '\\';
    return result;
}

CString ProposedInstallFolder(const CString& picked) {
    int end = picked.GetLength();
    while (end > 0 && picked[end - 1] == '\\') --end;
    int start = end;
    while (start > 0 && picked[start - 1] != '\\') --start;
    const char own[] = PROGRAMS_GROUP_NAME;
    bool isOwn = end - start == static_cast<int>(sizeof(own)) - 1;
    for (int i = 0; isOwn && own[i]; ++i) isOwn = SameIgnoringAsciiCase(picked[start + i], own[i]);
    return isOwn ? picked : WithTrailingBackslash(picked) + PROGRAMS_GROUP_NAME;
}
