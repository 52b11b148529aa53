# On the data a three-wave endless run left: the endless run again from the title screen, quit
# once its first wave, a lone thug, is won by 7.3 s under this seed, so the record stays.
wait 3
expect-log scene "TitleScreen" loaded
load-endless
wait 2
expect-log scene "Endless_Floor" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Endless_Floor flows=1 | FlowEndlessRunnerParameters
expect-log scene "Scenery_Docks" loaded
wait 1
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
wait 0.95
click Button_Pause
wait 0.3
click Button_Quit
wait 1.5
expect-log scene "ArcadeMode" loaded
quit
