; Include files: found, missing, unquoted, and a file that includes itself.
	INCL	'part.inc'
	JP	INNER
	INCL	'missing.inc'
	INCL	part.inc
	INCL	'self.inc'
	END
