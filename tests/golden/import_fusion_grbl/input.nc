%
(Written for this test in the layout of a Fusion 360 grbl post: program number,)
(tool comment, G90 G94 / G17 / G21, S M3 before the first move, modal Z lines,)
(ramped entry, arcs, and the G28 G91 Z0 retract before M30.)
(1001)
(T1  D=3.175 CR=0 - ZMIN=-1 - flat end mill)
G90 G94
G17
G21

(2D Contour1)
T1
S10000 M3
G54
G0 X5 Y0
Z15
Z5
G1 Z1 F333.3
G1 X15 Z-1 F250
G1 X25
G3 X30 Y5 I0 J5
G1 Y20
G2 X25 Y25 I-5 J0
G1 X5
G0 Z15

M5
G28 G91 Z0
G90
M30
%
