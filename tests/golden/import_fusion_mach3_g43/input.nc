%
(Written for this test in the layout of a Fusion 360 Mach3 post: tool table comment,)
(G90 G94 G91.1 G40 G49 G17, G43 H on the first Z move, a G98 G81 drilling cycle.)
(1001)
(T1 D=3. CR=0. TAPER=118deg - ZMIN=-3. - drill)
G90 G94 G91.1 G40 G49 G17
G21
G28 G91 Z0.
G90

(Drill1)
T1 M6
S5000 M3
G54
M8
G0 X10. Y10.
G0 G43 Z15. H1
G0 Z5.
G98 G81 X10. Y10. Z-3. R5. F100.
X20.
Y20.
G80
G0 Z15.
M9
M5
G28 G91 Z0.
G90
G28 G91 X0. Y0.
G90
M30
%
