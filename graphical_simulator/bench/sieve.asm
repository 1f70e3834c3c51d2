; Sieve of Eratosthenes over 8192 flags at 8000h, for ever; one '.' on port 1 per pass.
        ORG     0100H
START:  LD      HL,8000H
        LD      BC,2000H
CLEAR:  LD      (HL),1
        INC     HL
        DEC     BC
        LD      A,B
        OR      C
        JR      NZ,CLEAR
        LD      DE,2
OUTER:  LD      HL,8000H
        ADD     HL,DE
        LD      A,(HL)
        OR      A
        JR      Z,NEXT
MARK:   ADD     HL,DE
        LD      A,H
        CP      0A0H
        JR      NC,NEXT
        LD      (HL),0
        JR      MARK
NEXT:   INC     DE
        LD      A,D
        CP      20H
        JR      C,OUTER
        LD      A,'.'
        OUT     (1),A
        JP      START
        END     START
