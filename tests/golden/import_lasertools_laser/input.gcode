;Written for this test in the layout of Inkscape Lasertools output:
;semicolon comments, M03 S.. at the top, power as S on its own line,
;long float coordinates, M05 S0 and M02 at the end.

G90	;Absolute programming
G21	;Programming in millimeters (mm)
M03 S1 ;Activate laser

G0 X5.21 Y4.57
S0.8 F1200
G1 Y24.59
G1 X25.580000000000005
G1 Y4.57
G1 X5.21
S0
G00 X0 Y0

M05 S0	;Deactivate laser
M02	;End of program
