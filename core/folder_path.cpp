#include "core/folder_path.h"

CString WithTrailingBackslash(const CString& folder) {
    CString result = folder;
    if (result.IsEmpty() || result[result.GetLength() - 1] != '\\') result += '\\';
    return result;
}
