#include "framework/arguments.h"

#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "framework/argument_split.h"

namespace {
// The arguments' texts one after another, split on first use and kept for
// the life of the process, as a C program's argv is. The program asks for a
// few short arguments, so finding one by walking the texts costs nothing.
const char* g_texts = nullptr;
int g_argumentCount = 0;

void SplitOnce() {
    if (g_texts) return;
    const char* commandLine = GetCommandLineA();
    char* texts = static_cast<char*>(malloc(strlen(commandLine) + 1));
    if (texts == nullptr) return;
    g_argumentCount = SplitArguments(commandLine, texts);
    g_texts = texts;
}
}  // namespace

int AfxArgumentCount() {
    SplitOnce();
    return g_argumentCount;
}

const char* AfxArgument(int index) {
    SplitOnce();
    if (index < 0 || index >= g_argumentCount) return nullptr;
    const char* text = g_texts;
    while (index-- > 0) text += strlen(text) + 1;
    return text;
}
