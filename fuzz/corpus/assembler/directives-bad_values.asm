; Directive operands that cannot be used.
Y	EQU	Z
Z	EQU	5
	DEFM	ABC
	DEFM	'',1
	DEFB	300
	DEFW	UNDEF
	DEFS	UNDEF
	ORG	UNDEF
	END	UNDEF
