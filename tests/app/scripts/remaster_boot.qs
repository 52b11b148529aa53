# The remaster's start on a fresh install: the fix object and the backdrop are up once the boot
# scene has loaded; the title screen gets both diagnostic passes and the red boxes of its mode
# buttons; a tap on the story panel offers the in-game intro movie; the first floor publishes its
# converted lightmap, widens its HUD bars and gives its thugs blob shadows,
# and is won with first_floor_unarmed.qs's taps (a fresh profile owns no gun); on the reward
# screen the REPLAY and NEXT labels show once the fists have parted.
wait 0.1
expect-active QuellstarRemaster
expect-active QuellstarBackdrop
wait 3
expect-log scene "TitleScreen" loaded
wait 1
# The audio manager's music panel, kept from here on, plays flat.
expect-log [QS-AUDIO] music source was 3D (blend 1), made 2D
expect-log [QS-UI] red box added at
expect-active Panel_1_StoryMode/SPRITE_BUTTON/QuellstarRedBox
expect-active Panel_2_ArcadeMode/SPRITE_BUTTON/QuellstarRedBox
wait 14
expect-log [QS-DIAG-GFX] pass=1 scene=TitleScreen
expect-log [QS-DIAG-GFX] pass=2 scene=TitleScreen
expect-log [QS-DIAG-SPRITE] Panel_1_StoryMode/SPRITE_BUTTON
touch down 0 480 120
wait 0.05
touch up 0
wait 0.5
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)
# The first thug walks in with its blob shadow.
wait-active 1 QuellstarEnemyShadow
expect-log [QS-UI] hud bars extended:
expect-log [QS-HP] player spawned scene=Lighthouse_Floor1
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
# No gun: the profile owns no weapon, so the third thug is left to the taps alone.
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
# The labels show once Done has opened the way on, the fists being apart by then; the go
# button's panel is raised above them. The floor's shadows went with it.
wait 1.5
expect-log [QS-MS] fists open, REPLAY/NEXT shown
expect-log [QS-FO] raised
expect-log [QS-AUDIO] t3 scene=Lighthouse_Floor1
expect-log [QS-HP] player spawned scene=Lighthouse_Floor1
expect-active Panel_RewardButtons/Button_Replay/Label_Replay
expect-inactive QuellstarEnemyShadow
quit
