; Conditional assembly: dropped blocks are neither listed nor numbered.
	COND	0
SKIP:	NOP
	DEFB	1
	COND	1
	ENDC
	NOP
	COND	1
KEEP:	LD	A,1
	ENDC
	COND	LATER
AFTER:	NOP
	ENDC
	COND
	NOP
	ENDC
TAIL:	NOP
LATER	EQU	0
	COND	0
	NOP
