#include "framework/controls.h"

void CRichEditCtrl::SetSel(long start, long end) {
    CHARRANGE range = {start, end};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}
