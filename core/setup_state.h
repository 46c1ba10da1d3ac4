// What the application object holds for every subsystem: whether this
// process is the install run, and the payload. The application class at the
// top (CSetupApp) derives from this, so the pages and dialogs below it reach
// the payload without including the top.
#pragma once

#include "core/payload_segment.h"
#include "framework/win_app.h"

class CSetupState : public CWinApp {
public:
    CSetupState() : m_installMode(false) {}

    bool m_installMode;      // true only in the install run
    PayloadArray m_payload;  // the elements, owned for the whole process
};

// The one application object, seen as its shared state.
inline CSetupState& SetupState() { return *static_cast<CSetupState*>(AfxGetApp()); }
