; Nested calls pass parameters through; parameters expand as text.
INNER	MACRO	V,TXT
	LD	A,V
	DEFM	TXT
	ENDM
OUTER	MACRO	P,Q
	INNER	P+1,Q
	LD	B,P*2
	ENDM
	OUTER	3,'HI'
	OUTER	,
M	MACRO	1X
	NOP
	ENDM
	M
	MEXP	OFF
	OUTER	1,'OK'
	OUTER	UNDEF,'NO'
	MEXP	ON
	END
