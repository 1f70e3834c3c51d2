; A macro without ENDM.
M	MACRO
	NOP
	END
