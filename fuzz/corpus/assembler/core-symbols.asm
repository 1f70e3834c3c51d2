; Symbol table columns and four-digit line numbers.
ALPHA:	NOP
BETA	EQU	-2
GAMMA_LONG:	NOP
DELTA	EQU	12345H
EPSILON:	NOP
ALPHA:	NOP

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

; filler

L999:	LD	A,B
	LD	A,C
	nop
	END
