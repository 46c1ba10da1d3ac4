// The advertising runtime's five files in the System folder, replaced so
// that each name always holds a whole file and the five always end up of
// one version. Each new file is written completely under its name with
// ".new" appended; once all five are whole, a marker ("AdImage.dll.replacing")
// says so, and only then are they moved into place, one by one. A run
// stopped in that last phase is finished by the next one: with the marker,
// the ".new" files are whole and are moved into place; without it, they
// are not and are deleted.
#pragma once

#include "core/payload_segment.h"
#include "framework/cstring.h"
#include "install/write_failure.h"

// File i (0 to 4) is payload element kElementAdImage + i.
extern const char* const kAdRuntimeFiles[];

// Writes every new file as its name + ".new" in systemFolder (ending in a
// backslash), checks its size, then writes the marker. On the first
// failure every ".new" file is deleted again, the installed files are
// untouched, and the failure is noted; false then.
bool WriteNewRuntimeFiles(const CString& systemFolder, const PayloadArray& payload, WriteFailure* failure);

// Moves each ".new" file into place, then removes the marker (kept while a
// file waits for the next start). With
// moveAside, the installed file is first renamed with ".del" appended,
// and once the new file is in place that name is deleted at the next
// start (a file in use can be renamed, not overwritten). A file that can
// be neither renamed nor replaced now (in use) keeps its installed version
// until the next start, when the new one replaces it; the five are then of
// one version again. What cannot even be arranged for the next start is
// noted as a failure, and the installed file stays whole under its name.
void PutNewRuntimeFilesInPlace(const CString& systemFolder, bool moveAside, WriteFailure* failure);

// Finishes what a stopped run left: with the marker, the whole ".new" files
// go into place (moved aside, as a replacement does); without it, any
// ".new" file is a part of an unfinished write and is deleted.
void FinishInterruptedRuntimeReplacement(const char* systemFolder);
