# Source lists shared by both builds, folder by folder from the bottom up
# (see the layout in README.md).

# Logic without <windows.h>: built into the stub and natively for unit tests.
set(PLATFORM_FREE_SOURCES
  ${CMAKE_SOURCE_DIR}/framework/cstring.cpp
  ${CMAKE_SOURCE_DIR}/framework/argument_split.cpp
  ${CMAKE_SOURCE_DIR}/framework/string_functions.cpp
  ${CMAKE_SOURCE_DIR}/core/command_line.cpp
  ${CMAKE_SOURCE_DIR}/core/run_choice.cpp
  ${CMAKE_SOURCE_DIR}/core/payload_segment.cpp
  ${CMAKE_SOURCE_DIR}/core/install_record.cpp
  ${CMAKE_SOURCE_DIR}/core/install_record_rule.cpp
  ${CMAKE_SOURCE_DIR}/core/folder_rule.cpp
  ${CMAKE_SOURCE_DIR}/core/ansi_text.cpp
  ${CMAKE_SOURCE_DIR}/core/unattended_options.cpp
  ${CMAKE_SOURCE_DIR}/core/restart_rename.cpp
  ${CMAKE_SOURCE_DIR}/core/folder_path.cpp
  ${CMAKE_SOURCE_DIR}/core/text_join.cpp
  ${CMAKE_SOURCE_DIR}/core/ascii_case.cpp
  ${CMAKE_SOURCE_DIR}/payload/payload_scan.cpp
  ${CMAKE_SOURCE_DIR}/payload/stub_headers.cpp
  ${CMAKE_SOURCE_DIR}/payload/payload_check.cpp
  ${CMAKE_SOURCE_DIR}/codec/integrity_record.c
  ${CMAKE_SOURCE_DIR}/codec/crc32.c
  ${CMAKE_SOURCE_DIR}/install/folder_levels.cpp
  ${CMAKE_SOURCE_DIR}/install/platform_kind.cpp
  ${CMAKE_SOURCE_DIR}/install/ad_runtime_state.cpp
  ${CMAKE_SOURCE_DIR}/install/ad_choice_rule.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/removal_plan.cpp
  ${CMAKE_SOURCE_DIR}/ui/backdrop_geometry.cpp
)

# Our stand-in for the class library, over Win32.
set(FRAMEWORK_SOURCES
  ${CMAKE_SOURCE_DIR}/framework/afx_functions.cpp
  ${CMAKE_SOURCE_DIR}/framework/app_entry.cpp
  ${CMAKE_SOURCE_DIR}/framework/arguments.cpp
  ${CMAKE_SOURCE_DIR}/framework/controls.cpp
  ${CMAKE_SOURCE_DIR}/framework/data_exchange.cpp
  ${CMAKE_SOURCE_DIR}/framework/dialog.cpp
  ${CMAKE_SOURCE_DIR}/framework/frame_wnd.cpp
  ${CMAKE_SOURCE_DIR}/framework/gdi.cpp
  ${CMAKE_SOURCE_DIR}/framework/heap.cpp
  ${CMAKE_SOURCE_DIR}/framework/object.cpp
  ${CMAKE_SOURCE_DIR}/framework/property_sheet.cpp
  ${CMAKE_SOURCE_DIR}/framework/system_library.cpp
  ${CMAKE_SOURCE_DIR}/framework/win_app.cpp
  ${CMAKE_SOURCE_DIR}/framework/window_map.cpp
  ${CMAKE_SOURCE_DIR}/framework/wnd.cpp
)

# The stub's own small C run-time, in place of the C run-time library that
# the stub does not link (a retail Windows 95 has no msvcrt.dll): its entry,
# the heap and the C library's names for the string functions. Only the stub
# links these; every other program keeps its C run-time.
set(STUB_RUNTIME_SOURCES
  ${CMAKE_SOURCE_DIR}/framework/bare_entry.cpp
  ${CMAKE_SOURCE_DIR}/framework/process_heap.cpp
  ${CMAKE_SOURCE_DIR}/framework/c_library_names.cpp
)

# The shared core's Windows side.
set(CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/core/reg_key_holder.cpp
  ${CMAKE_SOURCE_DIR}/core/lead_byte_windows.cpp
  ${CMAKE_SOURCE_DIR}/core/registry_name.cpp
  ${CMAKE_SOURCE_DIR}/core/protected_folders.cpp
  ${CMAKE_SOURCE_DIR}/core/system_error_text.cpp
  ${CMAKE_SOURCE_DIR}/core/canonical_path.cpp
  ${CMAKE_SOURCE_DIR}/core/install_record_store.cpp
  ${CMAKE_SOURCE_DIR}/core/setup_lock.cpp
  ${CMAKE_SOURCE_DIR}/core/private_temp_file.cpp
  ${CMAKE_SOURCE_DIR}/core/ad_runtime_setup.cpp
)

# The payload container: reading the program's own file into elements.
set(PAYLOAD_SOURCES
  ${CMAKE_SOURCE_DIR}/payload/payload_loader.cpp
  ${CMAKE_SOURCE_DIR}/payload/decompressor.cpp
  ${CMAKE_SOURCE_DIR}/codec/segment_header.c
)

# The subsystems' runs.
set(INSTALL_SOURCES
  ${CMAKE_SOURCE_DIR}/install/install_engine.cpp
  ${CMAKE_SOURCE_DIR}/install/ad_runtime_block.cpp
  ${CMAKE_SOURCE_DIR}/install/ad_runtime_probe.cpp
  ${CMAKE_SOURCE_DIR}/install/ad_runtime_files.cpp
  ${CMAKE_SOURCE_DIR}/install/at_restart.cpp
  ${CMAKE_SOURCE_DIR}/install/folder_check.cpp
  ${CMAKE_SOURCE_DIR}/install/write_failure.cpp
  ${CMAKE_SOURCE_DIR}/install/whole_file.cpp
  ${CMAKE_SOURCE_DIR}/install/registry_writer.cpp
  ${CMAKE_SOURCE_DIR}/install/file_version.cpp
  ${CMAKE_SOURCE_DIR}/install/running_platform_kind.cpp
  ${CMAKE_SOURCE_DIR}/install/shortcut.cpp
  ${CMAKE_SOURCE_DIR}/install/product_start.cpp
  ${CMAKE_SOURCE_DIR}/install/finish_steps.cpp
  ${CMAKE_SOURCE_DIR}/install/uninstall_entry.cpp
  ${CMAKE_SOURCE_DIR}/install/unattended_install.cpp
)
set(UNINSTALL_SOURCES
  ${CMAKE_SOURCE_DIR}/uninstall/run_messages.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/self_removal.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/uninstall_run.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/removal_steps.cpp
  ${CMAKE_SOURCE_DIR}/uninstall/cleanup_run.cpp
)
set(UI_SOURCES
  ${CMAKE_SOURCE_DIR}/ui/main_frame.cpp
  ${CMAKE_SOURCE_DIR}/ui/backdrop_wnd.cpp
  ${CMAKE_SOURCE_DIR}/ui/prop_sheet.cpp
  ${CMAKE_SOURCE_DIR}/ui/prop_startup.cpp
  ${CMAKE_SOURCE_DIR}/ui/ad_eula_dlg.cpp
  ${CMAKE_SOURCE_DIR}/ui/prop_install.cpp
  ${CMAKE_SOURCE_DIR}/ui/finish_dlg.cpp
)

# The top: the application object.
set(APP_SOURCES
  ${CMAKE_SOURCE_DIR}/app/setup_app.cpp
  ${CMAKE_SOURCE_DIR}/app/load_payload.cpp
)

set(STUB_SOURCES
  ${APP_SOURCES} ${UI_SOURCES} ${INSTALL_SOURCES} ${UNINSTALL_SOURCES} ${PAYLOAD_SOURCES} ${CORE_SOURCES}
)

# The decompressor: freestanding C, built into the blob and natively.
set(DECODER_SOURCES
  ${CMAKE_SOURCE_DIR}/codec/crc32.c
  ${CMAKE_SOURCE_DIR}/codec/decode_segment.c
  ${CMAKE_SOURCE_DIR}/codec/lzma_decoder.c
  ${CMAKE_SOURCE_DIR}/codec/segment_header.c
  ${CMAKE_SOURCE_DIR}/codec/x86_filter.c
)
