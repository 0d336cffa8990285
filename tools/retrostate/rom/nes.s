; A NES test cartridge: mapper 1 (MMC1) with 8 KiB of battery RAM at $6000-$7FFF, 32 KiB
; of program and 8 KiB of character RAM. It fills the battery RAM with
; (address & $FF) ^ $5A and loops for ever, so every byte stays as written, and as a
; loaded state sets it.
.segment "HEADER"
        .byte "NES", $1A
        .byte 2                     ; 2 x 16 KiB of program
        .byte 0                     ; character RAM
        .byte $12                   ; mapper 1, battery-backed RAM
        .byte $00
        .res 8, $00

.segment "CODE"
ptr = $00
reset:  sei
        cld
        ldx #$FF
        txs
        lda #$00
        sta ptr
        lda #$60
        sta ptr + 1
        ldy #$00
fill:   tya
        eor #$5A
        sta (ptr), y
        iny
        bne fill
        inc ptr + 1
        lda ptr + 1
        cmp #$80
        bne fill
forever:
        jmp forever
interrupt:
        rti

.segment "VECTORS"
        .word interrupt, reset, interrupt
