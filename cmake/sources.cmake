# Source lists shared by both builds.

# Logic without <windows.h>: built into the stub and natively for unit tests.
set(PLATFORM_FREE_SOURCES
  ${CMAKE_SOURCE_DIR}/app/command_line.cpp
  ${CMAKE_SOURCE_DIR}/app/run_choice.cpp
  ${CMAKE_SOURCE_DIR}/app/payload_scan.cpp
  ${CMAKE_SOURCE_DIR}/app/payload_segment.cpp
  ${CMAKE_SOURCE_DIR}/app/install_record.cpp
  ${CMAKE_SOURCE_DIR}/app/folder_path.cpp
  ${CMAKE_SOURCE_DIR}/install/folder_levels.cpp
  ${CMAKE_SOURCE_DIR}/install/platform_kind.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/removal_plan.cpp
  ${CMAKE_SOURCE_DIR}/framework/cstring.cpp
)

# Our stand-in for the class library, over Win32.
set(FRAMEWORK_SOURCES
  ${CMAKE_SOURCE_DIR}/framework/afx_functions.cpp
  ${CMAKE_SOURCE_DIR}/framework/app_entry.cpp
  ${CMAKE_SOURCE_DIR}/framework/file.cpp
  ${CMAKE_SOURCE_DIR}/framework/heap.cpp
  ${CMAKE_SOURCE_DIR}/framework/win_app.cpp
  ${CMAKE_SOURCE_DIR}/framework/window_map.cpp
  ${CMAKE_SOURCE_DIR}/framework/wnd.cpp
)

# The program itself.
set(STUB_SOURCES
  ${CMAKE_SOURCE_DIR}/app/setup_app.cpp
  ${CMAKE_SOURCE_DIR}/app/load_payload.cpp
  ${CMAKE_SOURCE_DIR}/app/payload_loader.cpp
  ${CMAKE_SOURCE_DIR}/app/decompressor.cpp
  ${CMAKE_SOURCE_DIR}/codec/segment_header.c
  ${CMAKE_SOURCE_DIR}/install/install_engine.cpp
  ${CMAKE_SOURCE_DIR}/install/ad_runtime_block.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/reg_key_holder.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/install_record_fetch.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/owner_window.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/self_removal.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/uninstall_run.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/cleanup_run.cpp
)

# The decompressor: freestanding C, built into the blob and natively.
set(DECODER_SOURCES
  ${CMAKE_SOURCE_DIR}/codec/crc32.c
  ${CMAKE_SOURCE_DIR}/codec/decode_segment.c
  ${CMAKE_SOURCE_DIR}/codec/lzma_decoder.c
  ${CMAKE_SOURCE_DIR}/codec/segment_header.c
  ${CMAKE_SOURCE_DIR}/codec/x86_filter.c
)
