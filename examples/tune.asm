; tune.asm: plays the first line of "Twinkle, twinkle, little star" on the sound device.
; The device listens at E031H (its default address, 16 bits): frequency in Hz at E031H
; (low) and E032H (high), duration in milliseconds at E033H (low) and E034H (high); the
; write to E034H queues the tone. Frequency 0 is a rest. IN A,(31H) with A = E0H reads
; how many tones are still waiting.

SOUND   EQU     0E031H
SNDHI   EQU     0E0H
SNDLO   EQU     31H

        ORG     0100H
START:  LD      SP,0F000H
        LD      HL,NOTES
NEXT:   LD      E,(HL)          ; frequency
        INC     HL
        LD      D,(HL)
        INC     HL
        LD      A,(HL)          ; duration
        INC     HL
        LD      B,(HL)
        INC     HL
        OR      B
        JR      Z,DONE          ; duration 0 ends the tune
        DEC     HL
        DEC     HL
        PUSH    HL
        LD      BC,SOUND
        OUT     (C),E
        INC     C
        OUT     (C),D
        INC     C
        LD      A,(HL)
        OUT     (C),A
        INC     HL
        INC     C
        LD      A,(HL)
        OUT     (C),A           ; queued
        POP     HL
        INC     HL
        INC     HL
        JR      NEXT
DONE:   LD      A,SNDHI         ; wait until the last tone has played
        IN      A,(SNDLO)
        OR      A
        JR      NZ,DONE
        RST     08H

C4      EQU     262
D4      EQU     294
E4      EQU     330
F4      EQU     349
G4      EQU     392
A4      EQU     440
BEAT    EQU     300

; NOTE HZ,MS: one tone of the tune (HZ 0: a rest; MS 0: the end).
NOTE    MACRO   HZ,MS
        DEFW    HZ
        DEFW    MS
        ENDM

NOTES:  NOTE    C4,BEAT
        NOTE    C4,BEAT
        NOTE    G4,BEAT
        NOTE    G4,BEAT
        NOTE    A4,BEAT
        NOTE    A4,BEAT
        NOTE    G4,2*BEAT
        NOTE    0,BEAT                  ; a rest
        NOTE    F4,BEAT
        NOTE    F4,BEAT
        NOTE    E4,BEAT
        NOTE    E4,BEAT
        NOTE    D4,BEAT
        NOTE    D4,BEAT
        NOTE    C4,2*BEAT
        NOTE    0,0
        END     START
