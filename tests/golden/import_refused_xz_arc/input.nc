(Written for this test: a lathe-style arc in the XZ plane.)
G21 G90
G0 X10 Z2
G18
G1 Z0
G2 X14 Z-2 I0 K-2
M30
