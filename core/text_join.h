// Messages and names put together from a few pieces in one call, instead of
// a chain of temporary strings. Platform-free.
#pragma once

#include "framework/cstring.h"

// The pieces one after another.
CString JoinTexts(const char* first, const char* second, const char* third = "", const char* fourth = "",
                  const char* fifth = "");
