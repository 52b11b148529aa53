# On a first start's folder but for the pistol, which the profile owns: boot to the title screen,
# then fight the first floor of the Lighthouse to its end and back to the main menu: a thug, then
# two one at a time, all from the right. Right taps put the first one down; a tap throws a jab or a cross at random, and under this seed the first tap lands nothing,
# the next two make the hit counter, and a jab followed by a cross is a "One Two", which is what
# scores. Kicks (swipes to the right) put the second down, so that the punch challenge the taps
# keep in a banner leaves one free for the kill. The third is tagged by the gun as soon as it stands in
# reach, and right taps finish it.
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
expect-text UI Root(Clone)/Panel_HUD_Widgets/ComboReadouts/HitCounter/Label_Hits = 2
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 3
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
wait 0.5
# The first thug is down, and its chain of hits is announced in the top slot.
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 2
expect-text UI Root(Clone)/Panel_HUD_Widgets/ComboReadouts/ComboNotifier/Notifier_0/Label_COMBO_NAME = ONE TWO!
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
# The second kill slides the kill challenge's banner in.
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 1
wait-active 1 UI Root(Clone)/Panel_HUD_Widgets/ChallengeNotifier/Banner_1
expect-text UI Root(Clone)/Panel_HUD_Widgets/ChallengeNotifier/Banner_1/Label_Title = KILL 5 ENEMIES
expect-text UI Root(Clone)/Panel_HUD_Widgets/ChallengeNotifier/Banner_1/ProgressBar/Label_Progress = 2/5
# The gun: a tap on the thug that has just walked in tags it under a crosshair; the pistol's one
# tag ends the aiming, the smart bomb shoots it with the pistol drawn, and once the HUD is back the
# gun's thirty seconds of cooldown count down.
wait 1
click UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun
touch down 0 745 360
wait 0.02
touch up 0
wait 0.02
expect-active UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Crosshairs/SmartBombCrosshair(Clone)
wait-active 2 IG_Pistol
wait-active 5 UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun/Label_Cooldown
wait 0.5
expect-text UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun/Label_Cooldown = 30
wait 1.5
expect-text UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun/Label_Cooldown = 29
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
# The third thug went down to the taps: the floor's last flow completes, the floor is won with no
# panel to answer, and the main menu follows, open on the floor's result panel.
expect-log [QS-DIAG-LVL] Level.LastFlowComplete called
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
wait-active 2 Panel_FloorComplete
expect-floor 0 0 0 completed
# The reward screen: Skip runs the counters to their ends, the total shows with its Done button,
# and Done (pressed twice, credited once) pays the floor's coins and opens the way on to the map.
click Button_RewardSkip
wait-active 2 Button_RewardDone
click Button_RewardDone
wait 0.05
click Button_RewardDone
wait-active 3 Button_RewardContinue
# The mentor's gift for the first floor comes up over the results; its OK hands over the bandana
# and opens the gear page on it, whose own message pass is held back.
wait-active 3 Panel_IGMTemplate_OK
wait 0.1
click Panel_IGMTemplate_OK/Button_OK
wait-active 2 Panel_Gear
wait 1
expect-text Panel_Gear/Label_Name = Bandana
quit
