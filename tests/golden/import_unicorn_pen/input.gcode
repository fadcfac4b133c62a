(Written for this test in the layout of the Inkscape MakerBot Unicorn pen-plotter)
(extension: M300 S30 pen down, M300 S50 pen up, G4 P dwells, G1 with F.)
(Scribbled by Unicorn)
M300 S50.00 (pen up)
G4 P150 (wait 150ms)
M300 S255 (turn off servo)
G1 X0 Y0 F3500.00
G92 X0 Y0 Z0 (you are here)

(Polyline consisting of 1 segments.)
G1 X-10.00 Y10.00 F3500.00
M300 S30.00 (pen down)
G4 P150 (wait 150ms)
G1 X10.00 Y10.00 F3500.00
G1 X10.00 Y-10.00 F3500.00
G1 X-10.00 Y-10.00 F3500.00
G1 X-10.00 Y10.00 F3500.00
M300 S50.00 (pen up)
G4 P150 (wait 150ms)

(end of print job)
M300 S50.00 (pen up)
G4 P150 (wait 150ms)
M300 S255 (turn off servo)
G1 X0 Y0 F3500.00
M18 (drives off)
