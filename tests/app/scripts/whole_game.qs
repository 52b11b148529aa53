# A new player's whole first session on a fresh folder, signed out of the social network, by
# touches and clicks: the title screen's intro movie and the story panel's, the mentor's first
# story message, signing in through the legal screen, the map with the friends' progress, the
# first floor won unarmed, its reward credited once, the mentor's gift, the day's gift from a
# friend, a small medkit bought with coins, one pull of the slot machine, and an endless run
# quit after its second wave. The test reads what the store, the analytics log and the
# player-database server were left with.
wait 3
expect-log [QS-MV] intro movie flag cleared once
expect-log scene "TitleScreen" loaded
expect-log [QS-MV] PlayMovie Movies/intro.mp4 result=True
wait 1
expect-log [QS-UI] red box added at
# The story panel offers the in-game intro movie on a first start.
touch down 0 480 120
wait 0.05
touch up 0
wait 0.5
expect-log [QS-MV] story tapped, PlayFullScreenMovie(Movies/intro.mp4) result=True
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
# The mentor's first story message greets a fresh install; a finger lands once its buttons have
# started.
wait-active 2 Panel_IGMNode_Story
wait 0.1
click Panel_IGMNode_Story/Button_NO
wait 0.5
expect-inactive Panel_IGMNode_Story
# Signing in: the options screen's sign-in button shows the legal panel, whose accept logs in.
click UI Root/Options/Button_Options
wait 0.3
expect-active UI Root/Options/Panel_Options/Button_SignIn
click UI Root/Options/Panel_Options/Button_SignIn
click Button_LegalAccept
wait-active 2 UI Root/Options/Panel_Options/Button_SignOut
wait 0.25
click UI Root/Options/Button_Options
wait 0.3
# The map opens on the Lighthouse's first floor, whose carousel shows both friends once the
# player database has answered every record.
click Button_Map
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Lighthouse
expect-text Label_Floor = Floor:1
wait 3
expect-tower-friends 2
click Button_Fight
wait 3
expect-log scene "LoadingMap" loaded
expect-log scene "Lighthouse" loaded
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)/Button_Pause
wait-active 1 QuellstarEnemyShadow
expect-log [QS-UI] hud bars extended:
# The first floor's fight as first_floor_unarmed.qs has it: a fresh profile owns no gun.
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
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
click Button_RewardSkip
wait-active 2 Button_RewardDone
click Button_RewardDone
wait 0.05
click Button_RewardDone
wait-active 3 Button_RewardContinue
wait 1.5
expect-log [QS-MS] fists open, REPLAY/NEXT shown
# The mentor's gift for the first floor: OK hands over the bandana and opens the gear page on it.
wait-active 3 Panel_IGMTemplate_OK
wait 0.1
click Panel_IGMTemplate_OK/Button_OK
wait-active 2 Panel_Gear
wait 1
expect-text Panel_Gear/Label_Name = Bandana
# The day's third gift first: the floor pays less than the medkit costs, and the gift's coins pay
# for it.
click Button_JumpToFriends
wait-active 2 Panel_Friends
wait-active 5 Button_ClaimGift3
wait 0.2
click Button_ClaimGift3
wait 5
expect-log Collected gift: 2
expect-text UI Root/WalletBar/Label_Coins = {660
# The small medkit's coin price comes off the wallet.
click Button_JumpToSupplies
wait 0.5
click Panel_Supplies/ItemsPanel/Grid/SUP_HEALTH_S/Button_Purchase_Coin
wait 2
expect-text UI Root/WalletBar/Label_Coins = {360
click Button_JumpToCharacter
wait 0.5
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
expect-inactive Panel_SlotMachine
# The endless tower opens on the map only past the opening floors, so the run is loaded directly
# (menus_endless.qs reaches it through the map on a folder seeded past them).
load-endless
wait 2
expect-log scene "Endless_Floor" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Endless_Floor flows=1 | FlowEndlessRunnerParameters
wait-active 10 UI Root(Clone)/Button_Pause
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
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
wait-active 5 UI Root(Clone)/NextSectionButton
click UI Root(Clone)/NextSectionButton
wait 0.1
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
wait-active 10 UI Root(Clone)/NextSectionButton
click UI Root(Clone)/Button_Pause
wait 0.3
expect-active UI Root(Clone)/Panel_Pause
click Button_Quit
wait 4
expect-log scene "ArcadeMode" loaded
wait-active 10 UI Root/Panel_EndlessComplete
expect-text UI Root/Panel_EndlessComplete/Label_Wave = 2
wait-active 10 UI Root/Panel_EndlessComplete/Panel_EndlessRewardsDone
click Button_EndlessDone
wait 2
expect-log scene "MainMenu" loaded
quit
