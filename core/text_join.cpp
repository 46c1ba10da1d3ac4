#include "core/text_join.h"

CString JoinTexts(const char* first, const char* second, const char* third, const char* fourth, const char* fifth) {
    const char* const pieces[] = {first, second, third, fourth, fifth};
    CString text;
    for (const char* piece : pieces) text += piece;
    return text;
}
