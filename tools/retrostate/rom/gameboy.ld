# ld65 layout of the Game Boy test cartridge: 32 KiB from address 0.
MEMORY {
    ROM: start = $0000, size = $8000, fill = yes, fillval = $00, file = %O;
}
SEGMENTS {
    ROM: load = ROM;
}
