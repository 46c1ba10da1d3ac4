// Messages and names put together from a few pieces in one call, instead of
// a chain of temporary strings. Platform-free.
#pragma once

#include "framework/cstring.h"

// The pieces one after another; a null piece, like an empty one, adds
// nothing (the pieces left out are null: no text to relocate).
CString JoinTexts(const char* first, const char* second, const char* third = nullptr, const char* fourth = nullptr,
                  const char* fifth = nullptr);
