# Boot to the title screen, then fight the first floor of the Lighthouse to its end and back to
# the main menu: a thug, then two one at a time, all from the right, each put down by right taps.
# The taps come every half second for forty seconds, enough for every thug to walk in and go
# down; a tap throws a jab or a cross at random, and under this seed some jab is followed by a
# cross, a "One Two", which is what scores.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Lighthouse_Floor1 flows=2 | FlowToLinearWaveParameters | FlowToLinearWaveParameters
# The floor spawns its HUD: no score yet, the floor's three minutes, and its three thugs to go.
wait-active 10 UI Root(Clone)
expect-text UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/Label_Score = 0
expect-text UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/Timer/Label_Time = 180
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 3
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
# The last thug is going down: the score read-out groups its thousands; the HUD hides for the
# floor's end at the last kill.
expect-text UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/Label_Score = 1,483
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 1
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
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
quit
