; Index, CB, ED, call and stack instructions in one loop, for ever; '.' per pass.
        ORG     0100H
START:  LD      SP,0F000H
AGAIN:  LD      IX,4000H
        LD      B,64
LOOP:   LD      A,(IX+0)
        ADD     A,(IX+1)
        CALL    SUB
        LD      (IX+2),A
        INC     IX
        SRL     A
        NEG
        PUSH    HL
        LD      HL,(4100H)
        SBC     HL,DE
        LD      (4100H),HL
        POP     HL
        DJNZ    LOOP
        LD      A,'.'
        OUT     (1),A
        JP      AGAIN
SUB:    LD      C,A
        AND     0FH
        ADD     A,C
        DAA
        EX      AF,AF'
        EX      AF,AF'
        RET
        END     START
