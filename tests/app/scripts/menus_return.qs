# The game started again on the folder menus_run.qs leaves. The wallets show what that run
# credited and the slot machine the attempts it left, with no hand-out before a day has passed.
# The map opens on the floor after the one won, as the last played; below it the won floor shows
# its replay bounty, and its fight button plays it again with the same taps. The reward screen is
# a replay's, the floor's money halved, and Done credits it once.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
expect-active Panel_Character
expect-text UI Root/WalletBar/Label_Coins = {270
expect-text UI Root/WalletBar/Label_Gold = ^0
expect-floor 0 0 0 completed
click Button_SlotMachine
wait-active 1 Panel_SlotMachine
wait 0.1
expect-text Panel_SlotMachine/Label_SlotAttempts = 4
click Button_SlotClose
wait 1
click Button_Map
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Lighthouse
expect-text Label_Floor = Floor:2
expect-text Label_Bounty = {120
press Button_ScrollDown
wait 0.2
release Button_ScrollDown
expect-text Label_Floor = Floor:1
expect-text Label_Bounty = {50
click Button_Fight
wait 3
expect-log scene "LoadingMap" loaded
expect-log scene "Lighthouse" loaded
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)/Button_Pause
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 3
# The first floor's fight as menus_run.qs has it.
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
wait 1
click UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun
touch down 0 745 360
wait 0.02
touch up 0
wait 0.02
wait 0.5
wait 1.5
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
wait-active 2 Panel_FloorComplete
click Button_RewardSkip
wait-active 2 Button_RewardDone
expect-text Counter_FloorMoney/Label_STAT_CASHAMOUNT = {50
expect-text Label_FloorTotal = {210
click Button_RewardDone
wait 0.05
click Button_RewardDone
wait 1.5
expect-text UI Root/WalletBar/Label_Coins = {480
wait-active 3 Button_RewardContinue
click Button_RewardContinue
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_Floor = Floor:2
click Button_Back
wait 2
expect-active Panel_Character
expect-text UI Root/WalletBar/Label_Coins = {480
quit
