; drawpad.asm: draws a house on the draw pad, then paints with the left mouse button.
; In tallow: Peripherals > "&Draw pad", then Run. The pad listens at E021H (its default
; address, 16 bits): OUT (C),r with BC = E021H.. writes, IN A,(21H..) with A = E0H reads.
;   E021H X   E022H Y   E023H colour   E024H command (out)
;   E021H pointer X   E022H pointer Y   E023H buttons   E024H pixel at X,Y (in)
; Commands: 0 move, 1 plot, 2 line from the last point, 3 filled rectangle from the last
; point, 4 flood fill, 5 clear. Colours 0-15: 0 black, 4 red, 6 brown, 7 grey,
; 10 light green, 11 light cyan, 14 yellow, 15 white.

PAD     EQU     0E021H
PADHI   EQU     0E0H
PADLO   EQU     21H
MOVE    EQU     0
PLOT    EQU     1
LINE    EQU     2
RECT    EQU     3
FILL    EQU     4
CLEAR   EQU     5

        ORG     0100H
START:  LD      SP,0F000H
        LD      HL,PICTURE
NEXT:   LD      A,(HL)          ; each step: X, Y, colour, command; FF ends
        CP      0FFH
        JR      Z,PAINT
        LD      D,A
        INC     HL
        LD      E,(HL)
        INC     HL
        LD      B,(HL)
        INC     HL
        LD      A,(HL)
        INC     HL
        PUSH    HL
        LD      H,B
        LD      L,A
        CALL    DRAW
        POP     HL
        JR      NEXT

; PAINT: while the left button is down, plot black where the pointer is.
PAINT:  LD      A,PADHI
        IN      A,(PADLO+2)     ; buttons: bit 0 left
        AND     1
        JR      Z,PAINT
        LD      A,PADHI
        IN      A,(PADLO)
        LD      D,A
        LD      A,PADHI
        IN      A,(PADLO+1)
        LD      E,A
        LD      HL,0000H+PLOT   ; colour 0, plot
        CALL    DRAW
        JR      PAINT

; DRAW: X = D, Y = E, colour = H, command = L.
DRAW:   LD      BC,PAD
        OUT     (C),D
        INC     C
        OUT     (C),E
        INC     C
        OUT     (C),H
        INC     C
        OUT     (C),L
        RET

; STEP X,Y,COLOUR,COMMAND: one drawing step of the picture.
STEP    MACRO   X,Y,COLOUR,COMMAND
        DEFB    X
        DEFB    Y
        DEFB    COLOUR
        DEFB    COMMAND
        ENDM

PICTURE:
        STEP    0,0,11,CLEAR            ; sky
        STEP    0,110,10,MOVE           ; grass
        STEP    199,149,10,RECT
        STEP    60,60,7,MOVE            ; walls
        STEP    120,110,7,RECT
        STEP    55,60,4,MOVE            ; roof outline
        STEP    90,30,4,LINE
        STEP    125,60,4,LINE
        STEP    55,60,4,LINE
        STEP    90,45,4,FILL            ; roof
        STEP    82,85,6,MOVE            ; door
        STEP    98,110,6,RECT
        STEP    160,15,14,MOVE          ; sun
        STEP    180,35,14,RECT
        DEFB    0FFH
        END     START
