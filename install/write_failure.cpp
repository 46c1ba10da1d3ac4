#include "install/write_failure.h"

#include "core/constants.h"
#include "core/system_error_text.h"

void WriteFailure::Note(const CString& what, DWORD error) {
    if (Happened()) return;
    m_what = what;
    m_error = error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

CString WriteFailure::Message(const char* heading) const {
    CString message(heading ? heading : TEXT_INSTALL_FAILED);
    if (!Happened()) return message;
    message += "\n\n";
    message += m_what;
    message += "\n";
    message += SystemErrorText(m_error);
    return message;
}
