; timer.asm: counts interrupts on the seven-segment display, 0000 to 9999.
; In tallow: Peripherals > "&7 segment display", then "&Interrupt timer": choose the
; interval, press Start, and Run the program. Every request (of any level: in IM 1 all
; levels go to 0038H) adds one; so does each click on the toolbar's level buttons.

SEG7    EQU     0AH             ; the display's first digit (its default address)

        ORG     0038H           ; IM 1: every maskable interrupt comes here
TICK:   PUSH    AF
        LD      A,(COUNT)       ; four BCD digits, low pair first
        ADD     A,1
        DAA
        LD      (COUNT),A
        LD      A,(COUNT+1)
        ADC     A,0
        DAA
        LD      (COUNT+1),A
        LD      A,1
        LD      (DIRTY),A       ; the main loop redraws
        POP     AF
        EI                      ; takes effect after the RETI: no nesting
        RETI

        ORG     0100H
START:  LD      SP,0F000H
        IM      1
        CALL    SHOW
        EI
WAIT:   LD      A,(DIRTY)       ; idle until the routine counted
        OR      A
        JR      Z,WAIT
        XOR     A
        LD      (DIRTY),A
        CALL    SHOW
        JR      WAIT

; SHOW: the four digits of COUNT, left to right, on ports SEG7 to SEG7+3.
SHOW:   LD      C,SEG7
        LD      HL,COUNT+1
        CALL    PAIR
        LD      HL,COUNT
PAIR:   LD      A,(HL)          ; high digit of the byte at HL, then its low digit
        RRCA
        RRCA
        RRCA
        RRCA
        CALL    DIGIT
        LD      A,(HL)
DIGIT:  AND     0FH
        PUSH    HL
        LD      HL,SEGS
        LD      E,A
        LD      D,0
        ADD     HL,DE
        LD      A,(HL)
        OUT     (C),A
        INC     C
        POP     HL
        RET

; Segment bits 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left,
; 5 upper left, 6 middle.
SEGS:   DEFB    3FH
        DEFB    06H
        DEFB    5BH
        DEFB    4FH
        DEFB    66H
        DEFB    6DH
        DEFB    7DH
        DEFB    07H
        DEFB    7FH
        DEFB    6FH

COUNT:  DEFW    0
DIRTY:  DEFB    0
        END     START
