(Written for this test in the layout of an Inkscape plotter file: a registration mark,)
(an optional stop to look at it, then the drawing; the pen goes down with Z.)
G21
G90
G0 Z5
(Registration mark)
G0 X0 Y0
G1 Z0 F1000
G1 X5 Y0
G0 Z5
M01 (Was registration test successful?)
(Drawing)
G0 X10 Y10
G1 Z0
G1 X20 Y10
G1 X20 Y20
G0 Z5
G0 X0 Y0
M2
