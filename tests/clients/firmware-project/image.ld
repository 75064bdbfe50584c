/* The application region of the model: the header at offset 16. */
ENTRY(vectors)
SECTIONS
{
  . = 0x06000000;
  .image : {
    KEEP(*(.vectors))
    . = 0x10;
    KEEP(*(.header))
    . = 0x20;
    KEEP(*(.application))
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
