#include "tests/wine/payload_probe_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/wine/driver/files.h"
#include "tests/wine/driver/process.h"
#include "tests/wine/driver/test_environment.h"

DWORD RunPayloadProbe(const std::string& probe, const std::string& outputFolder) {
    StartedProcess started = StartProgram("\"" + probe + "\" " + outputFolder);
    DWORD exitCode = 0;
    EXPECT_TRUE(WaitForProcessEnd(started, 30000, &exitCode));
    EndProcess(started);
    return exitCode;
}

void ExpectSampleElements(const std::string& outputFolder) {
    const std::string inputs[] = {BuildFile("PayloadProbe.exe"), BuildFile("TarnixFTP.exe"),
                                  SourceFile("sample\\VO3Zevade.txt"), SourceFile("sample\\EULA.txt"),
                                  SourceFile("sample\\WhatsNew.htm")};
    for (int i = 0; i < 5; ++i) {
        bool found = false;
        std::vector<unsigned char> expected = ReadFileBytes(inputs[i], &found);
        ASSERT_TRUE(found) << inputs[i];
        EXPECT_TRUE(ReadFileBytes(outputFolder + "element0" + std::to_string(i) + ".bin") == expected)
            << "element " << i;
    }
}
