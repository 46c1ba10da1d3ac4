#include "install/write_failure.h"

#include "core/constants.h"
#include "core/system_error_text.h"
#include "core/text_join.h"

void WriteFailure::Note(const CString& what, DWORD error) {
    if (Happened()) return;
    m_what = what;
    m_error = error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

CString WriteFailure::Message(const char* heading) const {
    if (!heading) heading = TEXT_INSTALL_FAILED;
    if (!Happened()) return heading;
    return JoinTexts(heading, "\n\n", m_what, "\n", SystemErrorText(m_error));
}
