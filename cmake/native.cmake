# The native build: the packer, unit tests, fuzzers and benchmarks.
enable_testing()
find_package(PkgConfig REQUIRED)
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)

set(WARNINGS -Wall -Wextra)
# Tests and fuzzers run the shipped logic under AddressSanitizer and UBSan,
# so that an out-of-bounds read or write fails loudly.
set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# Natively there is no system code page to ask: text is single-byte unless
# a test simulates a double-byte one.
set(NATIVE_TEXT_SOURCES ${CMAKE_SOURCE_DIR}/core/lead_byte_native.cpp)

# Plain builds, for the packer and the benchmarks.
add_library(setup_logic STATIC ${PLATFORM_FREE_SOURCES} ${NATIVE_TEXT_SOURCES})
target_include_directories(setup_logic PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(setup_logic PRIVATE ${WARNINGS})

# Only the native side (the packer, the tests, the bench) ever encodes.
set(ENCODER_SOURCES ${CMAKE_SOURCE_DIR}/codec/segment_encoder.cpp ${CMAKE_SOURCE_DIR}/codec/x86_filter_encode.c)

add_library(codec STATIC ${DECODER_SOURCES} ${ENCODER_SOURCES} ${CMAKE_SOURCE_DIR}/codec/segment_search.cpp)
target_include_directories(codec PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(codec PRIVATE ${WARNINGS})
target_link_libraries(codec PUBLIC PkgConfig::LZMA)

# Checked builds of the same sources, for tests and fuzzers.
add_library(checked_logic STATIC ${PLATFORM_FREE_SOURCES} ${NATIVE_TEXT_SOURCES} ${DECODER_SOURCES}
  ${ENCODER_SOURCES})
target_include_directories(checked_logic PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(checked_logic PUBLIC ${SANITIZE} PRIVATE ${WARNINGS})
target_link_options(checked_logic PUBLIC ${SANITIZE})
target_link_libraries(checked_logic PUBLIC PkgConfig::LZMA)

add_subdirectory(tools)
add_subdirectory(tests/unit)
add_subdirectory(tests/fuzz)
add_subdirectory(bench)

# The sample installer, and the payload probe packed the same way, from the
# Windows build's stub, decompressor and sample programs.
if(WINDOWS_BUILD_DIR)
  set(SAMPLE_FILES
    --program ${WINDOWS_BUILD_DIR}/TarnixFTP.exe
    --document ${CMAKE_SOURCE_DIR}/sample/VO3Zevade.txt
    --licence ${CMAKE_SOURCE_DIR}/sample/EULA.txt
    --whats-new ${CMAKE_SOURCE_DIR}/sample/WhatsNew.htm)
  # The advertising runtime's licence and stand-in files: the sample
  # installer carries all eleven elements.
  set(AD_RUNTIME_SAMPLE_FILES
    --ad-licence ${CMAKE_SOURCE_DIR}/sample/AdRuntimeLicence.txt
    --ad-image ${WINDOWS_BUILD_DIR}/ad_runtime/AdImage.dll
    --ad-ipc-client ${WINDOWS_BUILD_DIR}/ad_runtime/IPCClient.dll
    --ad-setup ${WINDOWS_BUILD_DIR}/msipcsv.exe
    --ad-tfde ${WINDOWS_BUILD_DIR}/ad_runtime/tfde.dll
    --ad-htmdeng ${WINDOWS_BUILD_DIR}/ad_runtime/htmdeng.exe)
  set(DIST_DIR ${WINDOWS_BUILD_DIR}/dist)
  add_custom_command(
    OUTPUT ${DIST_DIR}/Setup.exe ${DIST_DIR}/PayloadProbe.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
    COMMAND packer --output ${DIST_DIR}/Setup.exe ${SAMPLE_FILES} ${AD_RUNTIME_SAMPLE_FILES}
    COMMAND packer --output ${DIST_DIR}/PayloadProbe.exe --stub ${WINDOWS_BUILD_DIR}/PayloadProbe.exe ${SAMPLE_FILES}
    DEPENDS packer ${WINDOWS_BUILD_DIR}/Setup.exe ${WINDOWS_BUILD_DIR}/decompressor.bin
            ${WINDOWS_BUILD_DIR}/TarnixFTP.exe ${WINDOWS_BUILD_DIR}/PayloadProbe.exe
            ${CMAKE_SOURCE_DIR}/sample/VO3Zevade.txt ${CMAKE_SOURCE_DIR}/sample/EULA.txt
            ${CMAKE_SOURCE_DIR}/sample/WhatsNew.htm
            ${CMAKE_SOURCE_DIR}/sample/AdRuntimeLicence.txt ${WINDOWS_BUILD_DIR}/ad_runtime/AdImage.dll
            ${WINDOWS_BUILD_DIR}/ad_runtime/IPCClient.dll ${WINDOWS_BUILD_DIR}/msipcsv.exe
            ${WINDOWS_BUILD_DIR}/ad_runtime/tfde.dll ${WINDOWS_BUILD_DIR}/ad_runtime/htmdeng.exe
    COMMENT "Packing the sample installer")
  add_custom_target(sample_installer ALL DEPENDS ${DIST_DIR}/Setup.exe)
  # The payload probe packed with two of Wine's executables as elements, once
  # with --fast (the x86 filter over whole files) and once with the search
  # (which picks the filters for code sections), so that the Wine tests run
  # the real decompressor segment over every kind of filter.
  set(WINE_PE_FOLDER /usr/lib/i386-linux-gnu/wine/i386-windows)
  set(FILTER_PROBE_FILES
    --program ${WINDOWS_BUILD_DIR}/TarnixFTP.exe
    --document ${WINE_PE_FOLDER}/notepad.exe
    --licence ${CMAKE_SOURCE_DIR}/sample/EULA.txt
    --whats-new ${WINE_PE_FOLDER}/advpack.dll)
  add_custom_command(
    OUTPUT ${DIST_DIR}/filters/PayloadProbe-fast.exe ${DIST_DIR}/filters/PayloadProbe-search.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/filters
    COMMAND packer --fast --output ${DIST_DIR}/filters/PayloadProbe-fast.exe
            --stub ${WINDOWS_BUILD_DIR}/PayloadProbe.exe ${FILTER_PROBE_FILES}
    COMMAND packer --output ${DIST_DIR}/filters/PayloadProbe-search.exe
            --stub ${WINDOWS_BUILD_DIR}/PayloadProbe.exe ${FILTER_PROBE_FILES}
    DEPENDS packer ${WINDOWS_BUILD_DIR}/PayloadProbe.exe ${WINDOWS_BUILD_DIR}/decompressor.bin
            ${WINDOWS_BUILD_DIR}/TarnixFTP.exe ${WINE_PE_FOLDER}/notepad.exe ${WINE_PE_FOLDER}/advpack.dll
            ${CMAKE_SOURCE_DIR}/sample/EULA.txt
    COMMENT "Packing the payload probe with executables of every filter")
  add_custom_target(filter_probes ALL DEPENDS ${DIST_DIR}/filters/PayloadProbe-fast.exe)

  # The same installer without the advertising runtime (five elements), for
  # the tests of an options page that cannot offer it.
  add_custom_command(
    OUTPUT ${DIST_DIR}/product-only/Setup.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/product-only
    COMMAND packer --output ${DIST_DIR}/product-only/Setup.exe ${SAMPLE_FILES}
    DEPENDS packer ${WINDOWS_BUILD_DIR}/Setup.exe ${WINDOWS_BUILD_DIR}/decompressor.bin
            ${WINDOWS_BUILD_DIR}/TarnixFTP.exe ${CMAKE_SOURCE_DIR}/sample/VO3Zevade.txt
            ${CMAKE_SOURCE_DIR}/sample/EULA.txt ${CMAKE_SOURCE_DIR}/sample/WhatsNew.htm
    COMMENT "Packing the sample installer without the advertising runtime")
  add_custom_target(sample_installer_product_only ALL DEPENDS ${DIST_DIR}/product-only/Setup.exe)
endif()
