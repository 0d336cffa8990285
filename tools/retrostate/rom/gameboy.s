; A Game Boy test cartridge, MBC1 with 8 KiB of battery RAM, hand-assembled (ca65 only
; lays the bytes out: it has no SM83 instructions). It fills work RAM $C000-$DFFF with
; (address & $FF) ^ $5A and battery RAM $A000-$BFFF with (address & $FF) ^ $A5, then
; loops for ever, so every byte it wrote stays as written, and as a loaded state sets it.
;   ca65 -D CGB=$80 gameboy.s   a Game Boy Color cartridge (32 KiB of work RAM, banks
;                                0 and 1 at $C000 and $D000); CGB=0 (default) a Game Boy's
.ifndef CGB
CGB = 0
.endif

.segment "ROM"
        .res $100, $00
        .byte $00                   ; $0100 nop
        .byte $C3, $50, $01         ;       jp $0150
        ; the logo's first bytes, all that mGBA checks to take the file for a Game Boy
        ; cartridge; the emulators start past the boot ROM, which would check the rest
        .byte $CE, $ED, $66, $66
        .res $134 - $108, $00
title:  .byte "QBTEST"              ; $0134
        .res $143 - $13A, $00
        .byte CGB                   ; $0143
        .byte $00, $00, $00         ; $0144 licensee, no Super Game Boy
        .byte $03                   ; $0147 MBC1 + RAM + battery
        .byte $00                   ; $0148 32 KiB of ROM
        .byte $02                   ; $0149 8 KiB of RAM
        .byte $01, $33, $00         ; $014A region, licensee, version
        ; $014D header checksum: 0 - (sum of $0134-$014C) - 25
        .byte <(0 - ($51 + $42 + $54 + $45 + $53 + $54 + CGB + $03 + $02 + $01 + $33) - 25)
        .byte $00, $00              ; $014E global checksum (not checked)

        .byte $F3                   ; $0150 di
        .byte $31, $FE, $FF         ;       ld sp,$FFFE
        .byte $3E, $0A              ;       ld a,$0A
        .byte $EA, $00, $00         ;       ld ($0000),a     enables cartridge RAM
        .byte $21, $00, $C0         ;       ld hl,$C000
        .byte $7D                   ; $015C ld a,l
        .byte $EE, $5A              ;       xor $5A
        .byte $22                   ;       ld (hl+),a
        .byte $7C                   ;       ld a,h
        .byte $FE, $E0              ;       cp $E0
        .byte $20, $F7              ;       jr nz,$015C
        .byte $21, $00, $A0         ; $0165 ld hl,$A000
        .byte $7D                   ; $0168 ld a,l
        .byte $EE, $A5              ;       xor $A5
        .byte $22                   ;       ld (hl+),a
        .byte $7C                   ;       ld a,h
        .byte $FE, $C0              ;       cp $C0
        .byte $20, $F7              ;       jr nz,$0168
        .byte $18, $FE              ; $0171 jr $0171
