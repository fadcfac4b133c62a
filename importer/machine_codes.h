// The G and M codes the importer knows, by name. G codes are kept in tenths as LineWords
// holds them (G1 = 10, G90.1 = 901); M codes are whole numbers.
#pragma once

namespace vorlath::gcodes {

inline constexpr int kRapid = 0;                    // G0
inline constexpr int kLinear = 10;                  // G1
inline constexpr int kArcCw = 20;                   // G2
inline constexpr int kArcCcw = 30;                  // G3
inline constexpr int kDwell = 40;                   // G4
inline constexpr int kPlaneXY = 170;                // G17
inline constexpr int kPlaneXZ = 180;                // G18
inline constexpr int kPlaneYZ = 190;                // G19
inline constexpr int kInches = 200;                 // G20
inline constexpr int kMillimetres = 210;            // G21
inline constexpr int kHome = 280;                   // G28
inline constexpr int kSecondHome = 300;             // G30
inline constexpr int kCutterCompensationOff = 400;  // G40
inline constexpr int kCutterLeft = 410;             // G41
inline constexpr int kCutterLeftDynamic = 411;      // G41.1
inline constexpr int kCutterRight = 420;            // G42
inline constexpr int kCutterRightDynamic = 421;     // G42.1
inline constexpr int kToolLengthOffset = 430;       // G43
inline constexpr int kToolLengthDynamic = 431;      // G43.1
inline constexpr int kToolLengthAdditional = 432;   // G43.2
inline constexpr int kToolLengthVariant = 433;      // G43.3
inline constexpr int kToolLengthCancel = 490;       // G49
inline constexpr int kMachineCoordinates = 530;     // G53
inline constexpr int kWorkOffset1 = 540;            // G54, the one work offset: nothing to do
inline constexpr int kWorkOffset2 = 550;            // G55
inline constexpr int kWorkOffset3 = 560;            // G56
inline constexpr int kWorkOffset4 = 570;            // G57
inline constexpr int kWorkOffset5 = 580;            // G58
inline constexpr int kWorkOffset6 = 590;            // G59
inline constexpr int kWorkOffset7 = 591;            // G59.1
inline constexpr int kWorkOffset8 = 592;            // G59.2
inline constexpr int kWorkOffset9 = 593;            // G59.3
inline constexpr int kExactPath = 610;              // G61
inline constexpr int kExactStop = 611;              // G61.1
inline constexpr int kBlending = 640;               // G64 (P, Q tolerances)
inline constexpr int kChipBreakCycle = 730;         // G73
inline constexpr int kCycleOff = 800;               // G80
inline constexpr int kDrillCycle = 810;             // G81
inline constexpr int kDwellDrillCycle = 820;        // G82
inline constexpr int kPeckDrillCycle = 830;         // G83
inline constexpr int kAbsolute = 900;               // G90
inline constexpr int kArcCentreAbsolute = 901;      // G90.1
inline constexpr int kIncremental = 910;            // G91
inline constexpr int kArcCentreIncremental = 911;   // G91.1
inline constexpr int kSetOffsets = 920;             // G92
inline constexpr int kClearOffsets = 921;           // G92.1
inline constexpr int kFeedPerMinute = 940;          // G94
inline constexpr int kReturnToOldZ = 980;           // G98
inline constexpr int kReturnToR = 990;              // G99

}  // namespace vorlath::gcodes

namespace vorlath::mcodes {

inline constexpr int kPause = 0;          // M0
inline constexpr int kOptionalPause = 1;  // M1
inline constexpr int kEnd = 2;            // M2
inline constexpr int kSpindleCw = 3;      // M3
inline constexpr int kSpindleCcw = 4;     // M4
inline constexpr int kSpindleOff = 5;     // M5
inline constexpr int kToolChange = 6;     // M6
inline constexpr int kMist = 7;           // M7
inline constexpr int kFlood = 8;          // M8
inline constexpr int kCoolantOff = 9;     // M9
inline constexpr int kMotorsOn = 17;      // M17
inline constexpr int kMotorsOff = 18;     // M18
inline constexpr int kEndRewind = 30;     // M30
inline constexpr int kSteppersOff = 84;   // M84 (printer firmware)
inline constexpr int kPen = 300;          // M300 S30/S50/S255 (pen plotters)

}  // namespace vorlath::mcodes
