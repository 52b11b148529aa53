# On a first start's folder but for the pistol the profile owns, which the player holds: boot to
# the title screen, then play the first floor of the Warehouse through its star panels,
# closing its objective panels before each: the intro objective panel freezes play before the
# intro cinematic, whose hold ends on the intro star panel, which holds play frozen on the floor's
# thresholds until its continue button is clicked; ten thugs from both sides then go down to taps
# ahead and kicks behind, one every half second for forty seconds; after the last kill the
# objectives' score screen and then the outro panel show the run's score and time, and the floor is
# left for the main menu only once the outro panel's continue button is clicked.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 1 0
wait 2
expect-log scene "Warehouse_Floor1" loaded
# The floor's objectives are listed first, with play frozen under them until they are closed.
wait-active 10 UI Root(Clone)/IntroObjectives/Panel_IntroObjectives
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
# The objectives' score screen covers the outro panel, and is closed first.
wait-active 30 UI Root(Clone)/ScoreScreen/Panel_ScoreScreen
wait 3
click UI Root(Clone)/ScoreScreen/Panel_ScoreScreen/Button_Close
wait-active 30 StarPanels(Clone)/OutroPanel
expect-text StarPanels(Clone)/OutroPanel/Label_FinalScore = 4,232
expect-text StarPanels(Clone)/OutroPanel/Label_TimeElapsed = 00:30
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG] LevelComplete called from:
expect-log scene "MainMenu" loaded
expect-floor 0 1 0 completed
quit
