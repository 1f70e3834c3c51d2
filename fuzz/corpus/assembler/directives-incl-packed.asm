; Include files: found, missing, unquoted, and a file that includes itself.
	INCL	'a.inc'
	JP	INNER
	INCL	'missing.inc'
	INCL	part.inc
	INCL	'b.inc'
	END
@@
; Included lines are listed and numbered like the others.
INNER:	NOP
	nop
@@
	INCL	'b.inc'
	NOP
