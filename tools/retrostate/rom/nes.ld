# ld65 layout of the NES test cartridge: the iNES header, then 32 KiB of program
# ($8000-$FFFF) with the code in the last 16 KiB, which MMC1 maps at $C000 from power-on.
MEMORY {
    HEADER: start = $0000, size = $10, fill = yes, file = %O;
    PRG: start = $8000, size = $8000, fill = yes, fillval = $FF, file = %O;
}
SEGMENTS {
    HEADER:  load = HEADER;
    CODE:    load = PRG, start = $C000;
    VECTORS: load = PRG, start = $FFFA;
}
