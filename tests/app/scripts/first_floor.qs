# Boot to the title screen, then fight the first floor of the Lighthouse to its last flow:
# a thug, then two one at a time, all from the right, each put down by right taps. The taps
# come every half second for forty seconds, enough for every thug to walk in and go down.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Lighthouse_Floor1 flows=2 | FlowToLinearWaveParameters | FlowToLinearWaveParameters
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
expect-log [QS-DIAG-LVL] Level.LastFlowComplete called
quit
