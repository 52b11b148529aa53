# menus_run.qs for a first start that owns no weapon, as a fresh install's profile or one read
# from unreadable texts: the same road by touches and clicks, with the gun button hidden on the
# floor, where the third thug goes down to taps alone.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
expect-active Panel_Character
expect-text UI Root/WalletBar/Label_Coins = {0
expect-text UI Root/WalletBar/Label_Gold = ^0
expect-log notification "slotMachineFreeAttempt" scheduled in 86400 s
click Button_Map
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Lighthouse
expect-text Label_Floor = Floor:1
expect-text Label_Bounty = {100
expect-floor 0 0 0 unlocked
click Button_Fight
wait 3
expect-log scene "LoadingMap" loaded
expect-log scene "Lighthouse" loaded
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)/Button_Pause
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 3
# The first floor's fight as first_floor_unarmed.qs has it: right taps, four kicks, and right
# taps alone on the third thug.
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
wait 0.5
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
wait 3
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
wait-active 2 Panel_FloorComplete
expect-floor 0 0 0 completed
expect-text Panel_FloorComplete/XPBar/Label_Level = LvL 2
click Button_RewardSkip
wait-active 2 Button_RewardDone
# The fight without the gun scores less than menus_run.qs does, and the floor pays 160.
expect-text Label_FloorTotal = {160
click Button_RewardDone
wait 0.05
click Button_RewardDone
wait 1.5
expect-text UI Root/WalletBar/Label_Coins = {160
expect-text Panel_FloorComplete/XPBar/Label_Level = LvL 2
wait-active 3 Button_RewardContinue
click Button_RewardContinue
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Lighthouse
expect-text Label_Floor = Floor:2
expect-text Label_Bounty = {120
expect-floor 0 0 1 unlocked
press Button_ScrollDown
wait 0.2
release Button_ScrollDown
expect-text Label_Floor = Floor:1
expect-text Label_Bounty = {50
click Button_Back
wait 2
expect-active Panel_Character
expect-text UI Root/WalletBar/Label_Coins = {160
click Button_SlotMachine
wait-active 1 Panel_SlotMachine
wait 0.1
expect-text Panel_SlotMachine/Label_SlotAttempts = 5
touch down 0 856 446
wait 0.05
touch move 0 856 274
wait 0.05
touch up 0
wait-active 10 Panel_SlotMachine/Panel_SlotResult
expect-text Panel_SlotMachine/Label_SlotAttempts = 4
click Button_SlotClose
wait 1
quit
