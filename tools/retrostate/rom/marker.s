; Quillbyte test cartridge: a LoROM program that leaves a known picture in
; the 128 KiB of work RAM ($7E:0000-$7F:FFFF) so that the bytes can be found
; again inside an emulator's savestate.
;
; Work RAM after start-up:
;   every byte           (address & $FF) ^ $5A, address = offset from $7E:0000
;   16-byte markers      "QB@7E0100:MARKER" etc., see the markers table
;   $7E:2000             probe byte (starts as $5A like its neighbours)
;   $7E:2001             copy of the probe, rewritten on every loop pass
;   $7E:2002             $C3 once the picture is complete
;   $7E:2004-2005        16-bit count of loop passes (little endian)
; Battery RAM, when the header declares some: "QB-SRAM-MARKER!!" at $70:0000.
;
; Assembly-time symbols (ca65 -D):
;   ROM_SIZE_CODE  header byte $FFD7: ROM size is 1 KiB << code (5 = 32 KiB)
;   SRAM_SIZE_CODE header byte $FFD8: battery RAM is 1 KiB << code, 0 = none

.p816
.smart +                ; follow REP/SEP for operand sizes

.ifndef ROM_SIZE_CODE
ROM_SIZE_CODE = 5
.endif
.ifndef SRAM_SIZE_CODE
SRAM_SIZE_CODE = 0
.endif

PROBE  = $7E2000
MIRROR = $7E2001
READY  = $7E2002
PASSES = $7E2004

.segment "CODE"

reset:
        sei
        clc
        xce                     ; native mode
        rep #$38                ; 16-bit A/X/Y, binary arithmetic
        ldx #$1FFF
        txs
        lda #$0000
        tcd                     ; direct page = 0
        sep #$20                ; 8-bit A, 16-bit X/Y
        lda #$80
        sta $2100               ; forced blank, screen off
        stz $4200               ; no NMI, no IRQ, no auto-joypad

        ; whole work RAM: (offset & $FF) ^ $5A
        ldx #$0000
fill:   txa                     ; low byte of X
        eor #$5A
        sta $7E0000,x
        sta $7F0000,x
        inx
        bne fill

        ; markers: table of (24-bit target, 16-byte text). Nothing here uses
        ; the stack, so no pushed byte disturbs the picture.
        ldx #$0000
nextmk: lda f:markers,x
        sta $00                 ; direct-page pointer at $7E:0000-0002
        lda f:markers+1,x
        sta $01
        lda f:markers+2,x
        sta $02
        cmp #$FF
        beq mkdone
        ldy #$0000
copy:   lda f:markers+3,x
        sta [$00],y
        inx
        iny
        cpy #16
        bne copy
        rep #$21                ; 16-bit A, carry clear
        txa
        adc #3                  ; X now points 3 bytes short of the next entry
        tax
        sep #$20
        bra nextmk
mkdone:
        ; the pointer bytes at $7E:0000-0002 get their pattern values back
        lda #$00 ^ $5A
        sta $00
        lda #$01 ^ $5A
        sta $01
        lda #$02 ^ $5A
        sta $02

.if SRAM_SIZE_CODE > 0
        ldx #$0000
sram:   lda f:srammark,x
        sta $700000,x
        inx
        cpx #16
        bne sram
.endif

        lda #$C3
        sta READY

loop:   lda PROBE
        sta MIRROR
        rep #$21                ; 16-bit A, carry clear
        lda PASSES
        adc #1
        sta PASSES
        sep #$20
        bra loop

nmi:
irq:
        rti

markers:
        .faraddr $7E0100
        .byte "QB@7E0100:MARKER"
        .faraddr $7E1000
        .byte "QB@7E1000:MARKER"
        .faraddr $7E3866
        .byte "QB@7E3866:MARKER"
        .faraddr $7EFFF0
        .byte "QB@7EFFF0:MARKER"
        .faraddr $7F0000
        .byte "QB@7F0000:MARKER"
        .faraddr $7F8000
        .byte "QB@7F8000:MARKER"
        .faraddr $7FFFF0
        .byte "QB@7FFFF0:MARKER"
        .faraddr $FFFFFF
srammark:
        .byte "QB-SRAM-MARKER!!"

.segment "HEADER"               ; $00:FFC0, file offset $7FC0
        .byte "QUILLBYTE WRAM MARKER"   ; 21-byte title
        .byte $20               ; LoROM, slow ROM
.if SRAM_SIZE_CODE > 0
        .byte $02               ; ROM + RAM + battery
.else
        .byte $00               ; ROM only
.endif
        .byte ROM_SIZE_CODE
        .byte SRAM_SIZE_CODE
        .byte $01               ; region: North America
        .byte $00               ; licensee
        .byte $00               ; version
        .word $FFFF             ; checksum complement, set after linking
        .word $0000             ; checksum, set after linking

.segment "VECTORS"              ; $00:FFE0
        .word 0, 0              ; unused
        .word irq, irq, irq, nmi, 0, irq     ; native COP BRK ABORT NMI - IRQ
        .word 0, 0              ; unused
        .word irq, 0, irq, nmi, reset, irq   ; emulation COP - ABORT NMI RESET IRQ/BRK
