(Written for this test: a full circle of 5 km radius at a 0.001 mm tolerance.)
G21 G90
G0 X0 Y0
G2 X0 Y0 I5000000 J0
M2
