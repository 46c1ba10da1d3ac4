// The wizard buttons a page shows, set by the sheet that holds it.
#pragma once

#include "framework/property_sheet.h"

// Posted, not sent: the sheet sets its buttons after the page change under
// way. Out of line: both pages ask for their buttons this way.
inline __attribute__((noinline)) void PostWizardButtons(const CPropertyPage& page, LPARAM buttons) {
    ::PostMessageA(page.GetSheetWindow(), PSM_SETWIZBUTTONS, 0, buttons);
}
