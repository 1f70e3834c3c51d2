; A macro that calls itself is stopped after a bounded number of expansions.
	LIST	OFF
R	MACRO
	NOP
	R
	ENDM
	R
	LIST	ON
	NOP
	END
