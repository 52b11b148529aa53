# The game from its title screen by touches and clicks alone, on a fresh install but for the pistol
# the profile owns, which the floor's gun fires. Play opens the main menu on the character screen
# with empty wallets; the slot button hands out its first five attempts there and schedules the
# next hand-out's notification. The map opens on the
# Lighthouse's first floor, the only one a first start opens, with its full bounty; its fight
# button loads the floor through the loading scene, and the first floor's right taps and kicks
# beat its three thugs. The main menu follows on the floor's result panel: Skip runs the counters
# to their ends, Done (twice) credits the total once, which the coin wallet counts up to, and the
# XP stays within the second level. Continue opens the map on the floor after the one won, the
# last visited, open with its full bounty; the won floor below it pays its replay bounty now
# that its bonus is claimed. Back returns to the character screen, and one pull down the slot
# machine's handle spends one of the five attempts.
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
# The first floor's fight as first_floor.qs has it: right taps, four kicks, the gun on the third
# thug and right taps to finish it.
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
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
expect-log scene "MainMenu" loaded
wait-active 2 Panel_FloorComplete
expect-floor 0 0 0 completed
expect-text Panel_FloorComplete/XPBar/Label_Level = LvL 2
click Button_RewardSkip
wait-active 2 Button_RewardDone
expect-text Label_FloorTotal = {260
click Button_RewardDone
wait 0.05
click Button_RewardDone
wait 1.5
expect-text UI Root/WalletBar/Label_Coins = {260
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
expect-text UI Root/WalletBar/Label_Coins = {260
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
