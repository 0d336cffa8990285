# ld65 layout of the Genesis test cartridge: 128 KiB from address 0.
MEMORY {
    ROM: start = $0000, size = $20000, fill = yes, fillval = $00, file = %O;
}
SEGMENTS {
    ROM: load = ROM;
}
