# ld65 layout of the test cartridge: one 32 KiB LoROM bank ($00:8000-$00:FFFF,
# file offset 0) with the header at $FFC0 and the vectors at $FFE0, then
# PAD_SIZE bytes of filler for larger ROM sizes (ld65 -D PAD_SIZE=...).
SYMBOLS {
    PAD_SIZE: type = weak, value = 0;
}
MEMORY {
    ROM: start = $008000, size = $8000, fill = yes, fillval = $FF, file = %O;
    PAD: start = $018000, size = PAD_SIZE, fill = yes, fillval = $FF, file = %O;
}
SEGMENTS {
    CODE:    load = ROM, start = $008000;
    HEADER:  load = ROM, start = $00FFC0;
    VECTORS: load = ROM, start = $00FFE0;
}
