; LIST OFF is checked before MEXP OFF: diagnostics of expansion lines are held while
; listing is off, and an expansion line met under MEXP OFF drops whatever is pending.
BAD	MACRO
	DEFB	300
	ENDM
ON	MACRO
	LIST	ON
	DEFB	300
	ENDM
	MEXP	OFF
	LIST	OFF
	BAD
	LIST	ON
	NOP
	LIST	OFF
	nop
	ON
	NOP
	END
