/* The decompressor segment: one flat block of code, the decoder first and
 * the entry at offset 8426 (its section starts at 8424, see blob_entry.c).
 * The link fails here if the decoder grows past that point. */
SECTIONS
{
  .text __image_base__ + 0x1000 : SUBALIGN(4)
  {
    *(.text*)
    . = 8424;
    KEEP(*(.entry))
  }
  /DISCARD/ : { *(.debug*) *(.comment) *(.note*) *(.eh_frame*) }
}
