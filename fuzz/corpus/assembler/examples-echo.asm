; echo.asm: reads a line from the console (port 1), echoing each key, and
; prints it back. Reading port 1 never waits: FF means nothing was typed yet.

        ORG     0100H
START:  LD      HL,ASK
        CALL    PRINT
        LD      DE,BUFFER
        LD      B,60            ; room left in the buffer
GETKEY: IN      A,(1)
        CP      0FFH
        JR      Z,GETKEY        ; nothing typed: ask again
        CP      13
        JR      Z,ENDLINE       ; Enter ends the line
        INC     B
        DEC     B
        JR      Z,GETKEY        ; buffer full: drop the key
        OUT     (1),A           ; echo
        LD      (DE),A
        INC     DE
        DEC     B
        JR      GETKEY
ENDLINE: XOR    A
        LD      (DE),A
        LD      HL,SAID
        CALL    PRINT
        LD      HL,BUFFER
        CALL    PRINT
        LD      HL,CRLF
        CALL    PRINT
        RST     08H

; PRINT: writes the zero-terminated text at HL to the console.
PRINT:  LD      A,(HL)
        OR      A
        RET     Z
        OUT     (1),A
        INC     HL
        JR      PRINT

ASK:    DEFM    'Type a line: '
        DEFB    0
SAID:   DEFB    13
        DEFB    10
        DEFM    'You typed: '
        DEFB    0
CRLF:   DEFB    13
        DEFB    10
        DEFB    0
BUFFER: DEFS    61
        END     START
