; A MACRO line from an expansion defines a macro under the name as written.
MAKE	MACRO
INNER	MACRO
	LD	A,5
	ENDM
	MAKE
	ENDM
	INNER
	END
