; Errors and warnings, with the lines they belong to (CR LF line ends).
1X:	nop
	LD	A,10/0
	LD	A,10%0
TWICE:	NOP
TWICE:	NOP
	ORG	LATER
AFTER:	NOP
LATER	EQU	200H
FWD	EQU	BACK
BACK:	JR	FAR
	AND	A,B
	LD	A,1,2
	DEFB	1,2
	ORG	1,2
	JR	PO,BACK
	IN	B,(5)
	LD	hl,0
	DEFS	80H
FAR:	CALL	NZ,UNDEFINED
	END	NOWHERE
