# Boot to the title screen, then play the Warehouse's floors in turn on one profile, the one the
# Lighthouse's runs leave, whose opening the last of them completes. The fights are fixed
# gestures, taps ahead and kicks behind, and rely on this seed and step: each floor's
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
# The two thugs are down and the crates stand within reach: the first blow that lands on them
# shows its damage over them.
expect-text UI Root(Clone)/Panel_HUD_Widgets/DamageNumbers/DamageNumber(Clone) = 18
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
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
# The brute's death ends the floor on the outro star panel; with it the Warehouse, and the
# opening, are complete.
wait-active 30 StarPanels(Clone)/OutroPanel
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeIntro(Clone)
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on BarricadeOutro(Clone)
expect-log [QS-DIAG-LVL] Level.LastFlowComplete called
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
expect-floor 0 1 1 completed
# The throwers' floor (0, 1, 2), by the gestures of a fight that wins it under this seed and step:
# the bag carrier comes from the right and the blade thrower throws from the left. The blades are
# met by swipes down, ducks timed to their flight, which they fly over; taps to the right punch
# the carrier down, and a tap on the bag it drops takes it. The punch goes only the way the
# player faces, so the thrower, come in close on the left once out of blades, is kicked by swipes
# to the left, each given time for its strike to land before the next. Then the knife carrier,
# whose knife is taken from the floor, and the barrel thrower; five slashes that land wear the
# knife out on the brute, and taps finish it.
load-level 0 1 2
wait 2
expect-log scene "Warehouse_Floor3" loaded
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
wait 1.125
# The first blade is in the air.
expect-active Projectile_Blade(Clone)
touch down 0 854 500
wait 0.015625
touch move 0 854 380
wait 0.015625
touch move 0 854 260
wait 0.015625
touch up 0
wait 0.046875
touch down 0 854 500
wait 0.015625
touch move 0 854 380
wait 0.015625
touch move 0 854 260
wait 0.015625
touch up 0
wait 0.046875
touch down 0 854 500
wait 0.015625
touch move 0 854 380
wait 0.015625
touch move 0 854 260
wait 0.015625
touch up 0
wait 1.25
touch down 0 857 360
wait 0.015625
touch up 0
wait 0.203125
touch down 0 573 500
wait 0.015625
touch move 0 573 380
wait 0.015625
touch move 0 573 260
wait 0.015625
touch up 0
wait 0.046875
touch down 0 573 500
wait 0.015625
touch move 0 573 380
wait 0.015625
touch move 0 573 260
wait 0.015625
touch up 0
wait 0.046875
touch down 0 573 500
wait 0.015625
touch move 0 573 380
wait 0.015625
touch move 0 573 260
wait 0.015625
touch up 0
wait 0.359375
touch down 0 873 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 873 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 1110 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 1098 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 1083 360
wait 0.015625
touch up 0
wait 0.203125
touch down 0 782 500
wait 0.015625
touch move 0 782 380
wait 0.015625
touch move 0 782 260
wait 0.015625
touch up 0
wait 0.046875
touch down 0 782 500
wait 0.015625
touch move 0 782 380
wait 0.015625
touch move 0 782 260
wait 0.015625
touch up 0
wait 0.359375
touch down 0 1083 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 1083 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 1081 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 890 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 877 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 514 360
wait 0.015625
touch move 0 394 360
wait 0.015625
touch move 0 274 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 516 360
wait 0.015625
touch move 0 396 360
wait 0.015625
touch move 0 276 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 509 360
wait 0.015625
touch move 0 389 360
wait 0.015625
touch move 0 269 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 873 360
wait 0.015625
touch up 0
wait 0.234375
# The carrier is down, and a tap on its bag takes it.
touch down 0 712 261
wait 0.015625
touch up 0
wait 2.23438
touch down 0 830 360
wait 0.015625
touch up 0
wait 0.5
touch down 0 871 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 515 360
wait 0.015625
touch move 0 395 360
wait 0.015625
touch move 0 275 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 515 360
wait 0.015625
touch move 0 395 360
wait 0.015625
touch move 0 275 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 517 360
wait 0.015625
touch move 0 397 360
wait 0.015625
touch move 0 277 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 510 360
wait 0.015625
touch move 0 390 360
wait 0.015625
touch move 0 270 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 876 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 875 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 872 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 869 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 871 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 873 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 870 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 866 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 868 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 870 360
wait 0.015625
touch up 0
wait 0.234375
# The knife lies where its carrier fell; a tap on it puts it in the player's hand.
touch down 0 714 213
wait 0.015625
touch up 0
wait 2.03125
expect-active Player(Clone)/hand_R/Knife(Clone)
touch down 0 474 360
wait 0.015625
touch move 0 594 360
wait 0.015625
touch move 0 714 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 472 360
wait 0.015625
touch move 0 592 360
wait 0.015625
touch move 0 712 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 461 360
wait 0.015625
touch move 0 581 360
wait 0.015625
touch move 0 701 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 462 360
wait 0.015625
touch move 0 582 360
wait 0.015625
touch move 0 702 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 452 360
wait 0.015625
touch move 0 572 360
wait 0.015625
touch move 0 692 360
wait 0.015625
touch up 0
wait 0.359375
touch down 0 691 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 687 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 681 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 681 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 681 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 676 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 679 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 680 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 680 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 673 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 668 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 670 360
wait 0.015625
touch up 0
wait 0.234375
touch down 0 673 360
wait 0.015625
touch up 0
wait-active 30 StarPanels(Clone)/OutroPanel
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG] PickupDetector took a bonus
expect-log [QS-DIAG] PickupDetector took a weapon
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
expect-floor 0 1 0 completed
expect-floor 0 1 1 completed
expect-floor 0 1 2 completed
quit
