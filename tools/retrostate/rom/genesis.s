; A Genesis test cartridge, hand-assembled 68000 (ca65 only lays the bytes out, high byte
; first with .dbyt). It fills work RAM $FF0000-$FFFFFF with words of
; (address & $FFFF) ^ $5A5A and loops for ever, so every byte stays as written, and as a
; loaded state sets it.
.segment "ROM"
        .dbyt $00FF, $FE00          ; initial stack pointer
        .dbyt $0000, $0200          ; initial program counter
        .repeat 62
        .dbyt $0000, $0216          ; every other vector: the endless loop
        .endrepeat
        .byte "SEGA GENESIS    "    ; $0100
        .res $120 - $110, $20
        .byte "QBTEST"              ; $0120
        .res $1A0 - $126, $20
        .dbyt $0000, $0000, $0001, $FFFF ; $01A0 ROM $000000-$01FFFF
        .dbyt $00FF, $0000, $00FF, $FFFF ; $01A8 RAM $FF0000-$FFFFFF
        .res $200 - $1B0, $20

        .dbyt $41F9, $00FF, $0000   ; $0200 lea $FF0000,a0
        .dbyt $303C, $7FFF          ;       move.w #$7FFF,d0
        .dbyt $3208                 ; $020A move.w a0,d1
        .dbyt $0A41, $5A5A          ;       eori.w #$5A5A,d1
        .dbyt $30C1                 ;       move.w d1,(a0)+
        .dbyt $51C8, $FFF6          ;       dbra d0,$020A
        .dbyt $60FE                 ; $0216 bra.s $0216
