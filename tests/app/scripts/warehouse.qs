# Boot to the title screen, then play the Warehouse's floors in turn on one profile. The fights
# are fixed gestures, taps ahead and kicks behind, and rely on this seed and step: each floor's
# panels are waited for by their paths, so a fight that runs longer fails on its wait rather than
# on a timing.
#
# The objectives floor (0, 1, 0): its objective panel lists the two rewards and freezes play
# before the intro cinematic until it is closed; the intro star panel shows the floor's
# thresholds and is dismissed; ten thugs go down to the gestures of the star floor's run, the
# three-kill objective's banner counting them.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 1 0
wait 2
expect-log scene "Warehouse_Floor1" loaded
wait-active 10 UI Root(Clone)/IntroObjectives/Panel_IntroObjectives
expect-text UI Root(Clone)/IntroObjectives/Panel_IntroObjectives/Row_1/Label_Reward = + 100
expect-text UI Root(Clone)/IntroObjectives/Panel_IntroObjectives/Row_2/Label_Reward = + 150
click UI Root(Clone)/IntroObjectives/Panel_IntroObjectives/Button_Close
wait-active 20 StarPanels(Clone)/IntroPanel
expect-text StarPanels(Clone)/IntroPanel/Label_HighScore = 4,000
expect-text StarPanels(Clone)/IntroPanel/Label_FastestTime = 01:30
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
# The kills so far are announced in the objective banner, as they come.
expect-active UI Root(Clone)/Panel_HUD_Widgets/ObjectiveNotifier/Banner_0
expect-text UI Root(Clone)/Panel_HUD_Widgets/ObjectiveNotifier/Banner_0/ProgressBar/Label_Progress = 2/3
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
# The three-kill objective completes, and its banner says so.
expect-text UI Root(Clone)/Panel_HUD_Widgets/ObjectiveNotifier/Banner_0/Label_Title = TAKE DOWN 3 ENEMIES
expect-text UI Root(Clone)/Panel_HUD_Widgets/ObjectiveNotifier/Banner_0/ProgressBar/Label_Progress = 3/3
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 580 360
wait 0.02
touch move 0 460 360
wait 0.02
touch move 0 340 360
wait 0.02
touch up 0
wait 0.44
# The last kill clears the floor, and the objectives' score screen comes first: the run's score
# before and after the objective rewards (the three kills, and not the thirty seconds without a
# hit). Its blocker covers the outro star panel, so it is closed first, once its count has run.
wait-active 30 UI Root(Clone)/ScoreScreen/Panel_ScoreScreen
expect-text UI Root(Clone)/ScoreScreen/Panel_ScoreScreen/Score_Initial/Label_SCORE = 4232
wait-active 10 UI Root(Clone)/ScoreScreen/Panel_ScoreScreen/Score_Final
wait 2
expect-text UI Root(Clone)/ScoreScreen/Panel_ScoreScreen/Score_Final/Label_SCORE = 4332
click UI Root(Clone)/ScoreScreen/Panel_ScoreScreen/Button_Close
wait 1
wait-active 10 StarPanels(Clone)/OutroPanel
expect-text StarPanels(Clone)/OutroPanel/Label_FinalScore = 4,232
expect-text StarPanels(Clone)/OutroPanel/Label_TimeElapsed = 00:30
expect-active StarPanels(Clone)/OutroPanel/Sprite_ScoreStar
expect-active StarPanels(Clone)/OutroPanel/Sprite_TimeStar
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
expect-floor 0 1 0 completed
# The barricade floor (0, 1, 1), by taps ahead every half second as the barricade floor's run:
# the two thugs, the crates smashed look by look, then the brute, whose intro card pauses the
# floor until it is dismissed, and a thug.
load-level 0 1 1
wait 2
expect-log scene "Warehouse_Floor2" loaded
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
wait-active 30 StarPanels(Clone)/OutroPanel
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeIntro(Clone)
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeOutro(Clone)
expect-log [QS-DIAG-LVL] Level.LastFlowComplete called
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
expect-floor 0 1 1 completed
# The throwers' floor (0, 1, 2), by the throwers' floor's run: the bag carrier, punched down by
# taps to the right and low on the screen, drops its bag, which the taps after it take.
load-level 0 1 2
wait 2
expect-log scene "Warehouse_Floor3" loaded
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
expect-active Projectile_Blade(Clone)
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
touch down 0 790 271
wait 0.05
touch up 0
wait 0.2
touch down 0 730 271
wait 0.05
touch up 0
wait 0.2
touch down 0 760 271
wait 0.05
touch up 0
wait 0.2
expect-log [QS-DIAG] PickupDetector took a bonus
expect-floor 0 1 0 completed
expect-floor 0 1 1 completed
quit
