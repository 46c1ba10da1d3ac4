// The read-only boxes that show a licence: the welcome page's terms and the
// advertising runtime's licence dialog fill theirs the same way. Defined
// here, so that every program built with either of them has both.
#pragma once

#include <string.h>

#include "core/payload_segment.h"
#include "framework/controls.h"
#include "framework/cstring.h"
#include "framework/dialog.h"

// The element as text: it is bytes, not a string, and ends at its size or
// earlier at a NUL it holds.
inline CString LicenceText(const PayloadSegment& licence) {
    const char* text = reinterpret_cast<const char*>(licence.data);
    const void* nul = memchr(text, 0, licence.size);
    return CString(text, nul ? static_cast<int>(static_cast<const char*>(nul) - text) : static_cast<int>(licence.size));
}

// No selection, the button-face colour behind the text, lines wrapped at
// the box's width.
inline void PrepareLicenceBox(CRichEditCtrl& box) {
    box.SetSel(-1, 0);
    box.SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
    box.SetTargetDevice(nullptr, 0);
}

// The box's text from the licence element (none: left empty), the box
// prepared and the dialog's controls filled. Out of line: the welcome page
// and the licence dialog share it.
inline __attribute__((noinline)) void ShowLicence(CDialog& dialog, CRichEditCtrl& box, CString& text,
                                                  const PayloadSegment* licence) {
    if (licence) text = LicenceText(*licence);
    PrepareLicenceBox(box);
    dialog.UpdateData(FALSE);
}

// The licence box bound to control id and its text exchanged with it. Out
// of line, as ShowLicence.
inline __attribute__((noinline)) void ExchangeLicence(CDataExchange* exchange, int id, CRichEditCtrl& box,
                                                      CString& text) {
    DDX_Control(exchange, id, box);
    DDX_Text(exchange, id, text);
}
