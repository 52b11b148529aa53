# On the data a four-wave endless run left: the endless run again from the title screen, the
# player idle from the first wave, a lone thug, until it is killed; the revive offer is declined
# and the run ends on its first wave, so the record stays.
wait 3
expect-log scene "TitleScreen" loaded
load-endless
wait 2
expect-log scene "Endless_Floor" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Endless_Floor flows=1 | FlowEndlessRunnerParameters
expect-log scene "Scenery_Docks" loaded
wait-active 60 UI Root(Clone)/RevivePanel
wait-active 1 UI Root(Clone)/RevivePanel/Window
click UI Root(Clone)/RevivePanel/Button_ReviveNo
wait 4
expect-log scene "ArcadeMode" loaded
quit
