# The endless run reached through the menus, on a folder seeded past the opening (the Lighthouse's
# four floors and the Warehouse's first completed). The map opens on the Warehouse's second floor,
# the next to play; past the opening the endless tower answers, and its fight button plays the
# endless street. Right taps win the first wave, a lone thug, and the next-section button shows;
# the pause menu's Quit ends the run there, and the arcade menu opens on its results, the first
# wave reached, whose done button returns to the main menu.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
expect-active Panel_Character
click Button_Map
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Warehouse
expect-text Label_Floor = Floor:2
click Tower_Endless
wait 1.5
expect-text Label_TowerName = Endless Street
click Button_Fight
wait 3
expect-log scene "LoadingMap" loaded
expect-log scene "EndlessStreet" loaded
expect-log scene "Endless_Floor" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Endless_Floor flows=1 | FlowEndlessRunnerParameters
wait-active 10 UI Root(Clone)/Button_Pause
# The taps of endless_run.qs's first wave.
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
wait 0.95
wait-active 5 UI Root(Clone)/NextSectionButton
click UI Root(Clone)/Button_Pause
wait 0.3
expect-active UI Root(Clone)/Panel_Pause
click Button_Quit
wait 4
expect-log scene "ArcadeMode" loaded
wait-active 10 UI Root/Panel_EndlessComplete
expect-text UI Root/Panel_EndlessComplete/Label_Wave = 1
wait-active 10 UI Root/Panel_EndlessComplete/Panel_EndlessRewardsDone
click Button_EndlessDone
wait 2
expect-log scene "MainMenu" loaded
expect-active Panel_Character
quit
