(Written for this test in the layout of FreeCAD's grbl post: every line with all its axes)
(to three decimals, and K0.000 on every G2/G3 in the XY plane.)
(Exported by FreeCAD)
(Post Processor: grbl_post)
(Begin preamble)
G17 G90
G21
(Begin operation: TC: Default Tool)
(Path: TC: Default Tool)
(TC: Default Tool)
(Begin toolchange)
( M6 T1.000 )
M3 S10000.000
(Finish operation: TC: Default Tool)
(Begin operation: Profile)
(Path: Profile)
(Profile)
(Compensated Tool Path. Diameter: 3.000)
G0 Z6.000
G0 X5.000 Y0.000
G0 Z4.000
G1 X5.000 Y0.000 Z-1.000 F60.000
G1 X25.000 Y0.000 Z-1.000 F300.000
G3 X30.000 Y5.000 Z-1.000 I0.000 J5.000 K0.000 F300.000
G1 X30.000 Y20.000 Z-1.000 F300.000
G3 X25.000 Y25.000 Z-1.000 I-5.000 J0.000 K0.000 F300.000
G1 X5.000 Y25.000 Z-1.000 F300.000
G3 X0.000 Y20.000 Z-1.000 I0.000 J-5.000 K0.000 F300.000
G1 X0.000 Y5.000 Z-1.000 F300.000
G3 X5.000 Y0.000 Z-1.000 I5.000 J0.000 K0.000 F300.000
G0 Z6.000
(Finish operation: Profile)
(Begin postamble)
M5
G17 G90
M2
