; CRC-16 (polynomial 1021h, bit by bit) of 256 bytes at 4000h, for ever; '.' per pass.
        ORG     0100H
START:  LD      HL,4000H
        LD      DE,0FFFFH
        LD      BC,256
BYTE:   LD      A,(HL)
        XOR     D
        LD      D,A
        PUSH    BC
        LD      B,8
BIT:    SLA     E
        RL      D
        JR      NC,NOX
        LD      A,D
        XOR     10H
        LD      D,A
        LD      A,E
        XOR     21H
        LD      E,A
NOX:    DJNZ    BIT
        POP     BC
        INC     HL
        DEC     BC
        LD      A,B
        OR      C
        JR      NZ,BYTE
        LD      (3000H),DE
        LD      A,'.'
        OUT     (1),A
        JP      START
        END     START
