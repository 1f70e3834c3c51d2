; A macro with a local label, called twice.
DELAY	MACRO	N
	LD	B,N
L1:	DJNZ	L1
	ENDM
	ORG	100H
START:	DELAY	10
	DELAY	20
	JP	START
	END
