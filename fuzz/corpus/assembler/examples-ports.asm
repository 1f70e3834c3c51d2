; ports.asm: every port but 1 is answered by the operator. IN prompts with
; "Input port 10 = " and takes a hexadecimal value (SPACE asks again, Enter on
; an empty field repeats the last value); OUT shows "Output port 11 = ...".

        ORG     0100H
START:  IN      A,(10H)         ; the operator types a byte
        ADD     A,A
        OUT     (11H),A         ; its line ends with CR LF
        LD      C,12H
        OUT     (C),A           ; the (C) forms end their line with LF alone
        RST     08H
        END     START
