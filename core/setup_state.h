// What the application object holds for every subsystem: whether this
// process is the install run, and the payload. The application class at the
// top (CSetupApp) is also this state, so the pages and dialogs below it reach
// the payload without including the top.
#pragma once

#include "core/payload_segment.h"

class CSetupState {
public:
    bool m_installMode = false;  // true only in the install run
    PayloadArray m_payload;      // the elements, owned for the whole process
};

// The one application object, seen as its shared state (defined with it,
// in app/).
CSetupState& SetupState();
