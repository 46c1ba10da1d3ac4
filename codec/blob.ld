/* The decompressor segment: one flat block of code, the decoder first and
 * the entry at DECOMPRESSOR_ENTRY_OFFSET (codec/payload_format.h); its section
 * starts two bytes earlier, see blob_entry.c. link_decompressor.sh fills in
 * ENTRY_SECTION_START from the header. The link fails here if the decoder
 * grows past that point. */
SECTIONS
{
  .text __image_base__ + 0x1000 : SUBALIGN(4)
  {
    *(.text*)
    . = @ENTRY_SECTION_START@;
    KEEP(*(.entry))
  }
  /DISCARD/ : { *(.debug*) *(.comment) *(.note*) *(.eh_frame*) }
}
