// Running PayloadProbe.exe (the stub's own loader behind a test program)
// and checking what it unpacked.
#pragma once

#include <windows.h>

#include <string>

// What PayloadProbe.exe ends with when its payload is damaged.
const DWORD kProbeDamaged = 1000;

// Runs the probe, which writes element0N.bin files into outputFolder, and
// returns its exit code: the number of elements, or kProbeDamaged.
DWORD RunPayloadProbe(const std::string& probe, const std::string& outputFolder);

// The five elements of the sample payload, unpacked into outputFolder, are
// the sample files byte for byte (element 0 is the probe's own stub).
void ExpectSampleElements(const std::string& outputFolder);
