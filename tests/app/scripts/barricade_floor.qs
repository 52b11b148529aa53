# Boot to the title screen, then fight the barricade floor of the Warehouse to its end and back to
# the main menu, all by taps ahead every half second: the two thugs from the right; the crates,
# set down ahead with the player put within a punch of them by their intro, smashed look by look;
# their outro; then the brute and a thug. Thirty seconds of taps are enough under this seed.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 1 1
wait 2
expect-log scene "Warehouse_Floor2" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Warehouse_Floor2 flows=4 | FlowToLinearWaveParameters | BarricadeFlowParameters | FlowTutorialCheckParameters | FlowToLinearWaveParameters
# The intro cinematic's hold ends on the intro star panel, which holds play until it is dismissed.
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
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
# The crates are down and their outro plays; the brute is introduced, pausing the floor until
# the card is dismissed.
wait-active 10 UI Root(Clone)/Panel_HUD_Widgets/Counters/EnemyIntro/Panel_EnemyIntro
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/EnemyIntro/Panel_EnemyIntro/Label_EnemyName = Brute
click UI Root(Clone)/Panel_HUD_Widgets/Counters/EnemyIntro/Panel_EnemyIntro/Button_Continue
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
# The floor won, the outro star panel holds the way off the floor until it is dismissed.
wait-active 30 StarPanels(Clone)/OutroPanel
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeIntro(Clone)
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeOutro(Clone)
expect-log [QS-DIAG-LVL] Level.LastFlowComplete called
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
expect-floor 0 1 1 completed
quit
