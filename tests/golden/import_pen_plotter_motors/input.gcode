; Written for this test in the layout of a pen plotter on printer-style firmware: M17 and
; M18/M84 switch the motors, M300 S30/S50 lowers and lifts the pen, a dot is the pen down
; and up with only a dwell between, and the file ends with a Z word that leaves Z as it is.
M17 ; Enable motors
G21 ; millimetres
G90 ; absolute
M300 S50 ; pen up
G4 P150
G0 X10 Y10
M300 S30 ; pen down
G4 P150
G1 X30 Y10 F1500
G1 X30 Y30
G1 X10 Y30
G1 X10 Y10
M300 S50 ; pen up
G4 P150
G0 X20 Y20
M300 S30 ; a dot
G4 P150
M300 S50
G4 P150
G0 X0 Y0
G1 Z0.00 ; pen at rest
M18 ; Disable motors
M84 ; Steppers off
