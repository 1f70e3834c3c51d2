; Copies 128 records of 32 bytes from 4000h to 6000h with LDIR, for ever; '.' per pass.
        ORG     0100H
START:  LD      HL,4000H
        LD      DE,6000H
        LD      A,128
LOOP:   LD      BC,32
        LDIR
        DEC     A
        JR      NZ,LOOP
        LD      A,'.'
        OUT     (1),A
        JP      START
        END     START
