; hello.asm: writes a greeting to the console (port 1) and ends with RST 08H,
; which the monitor reports as "Program terminated at ...".
; Run it with G at the "$ " prompt; Q quits.

        ORG     0100H
START:  LD      HL,TEXT
NEXT:   LD      A,(HL)          ; the text ends with a zero byte
        OR      A
        JR      Z,DONE
        OUT     (1),A           ; port 1 is the console
        INC     HL
        JR      NEXT
DONE:   RST     08H             ; back to the monitor

TEXT:   DEFM    'Hello, world!'
        DEFB    13
        DEFB    10
        DEFB    0
        END     START
