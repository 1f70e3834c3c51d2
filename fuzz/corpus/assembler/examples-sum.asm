; sum.asm: adds 1 to 10. Stop it at a breakpoint before the result is stored
; (G,106), look at the registers (X), then let it finish (G) and show the
; result (D10A,10A).

        ORG     0100H
START:  XOR     A
        LD      B,10
LOOP:   ADD     A,B
        DJNZ    LOOP
        LD      (RESULT),A      ; 0106
        RST     08H
RESULT: DEFB    0               ; 010A
        END     START
