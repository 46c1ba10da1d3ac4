// The advertising runtime's licence, as the engine asks for it. The
// interface supplies the dialog (ui/ad_eula_dlg.cpp): the engine shows no
// window of its own, and the folders keep including one way only.
#pragma once

#include "core/payload_segment.h"

// Shows the licence text modally, without a parent; true only when the user
// accepted it ("I Agree"), false for "I Disagree", Esc and the close box.
bool AcceptAdRuntimeLicence(const PayloadSegment& licence);
