# On the folder the first floor's run left, play the Lighthouse's tutorial floor, its boss floor
# and its fourth floor.
#
# The tutorial floor: the intro cinematic's hold ends on the intro star panel, which is
# dismissed. The lone thug from the right comes in and, at its first attack from within punch
# distance, the tap lesson starts; it has no time-out, so it holds the floor until a tap on the
# right answers it. A tap on the left first is a wrong answer: the lesson counts it and stays up.
# Right taps then put the thug down; after the lesson's pause the next two come, the first within
# reach starting the swipe lesson, whose arrow shows until a swipe to the right answers it; right
# taps finish them, and the floor ends on the outro star panel, dismissed on the way to the main
# menu.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 1
wait 2
expect-log scene "Lighthouse_Floor2" loaded
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
wait-active 20 UI Root(Clone)/HUD_Tutorial/TapHint_Right
touch down 0 200 360
wait 0.05
touch up 0
wait 0.5
expect-active UI Root(Clone)/HUD_Tutorial/TapHint_Right
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.5
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
wait-active 20 UI Root(Clone)/HUD_Tutorial/Arrow_Right
expect-text UI Root(Clone)/HUD_Tutorial/ArrowText_Right = SWIPE RIGHT
touch down 0 500 360
wait 0.02
touch move 0 600 360
wait 0.02
touch move 0 750 360
wait 0.02
touch move 0 900 360
wait 0.02
touch up 0
wait 0.5
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
touch down 0 1180 360
wait 0.05
touch up 0
wait 0.45
wait-active 20 StarPanels(Clone)/OutroPanel
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log scene "MainMenu" loaded
expect-floor 0 0 1 completed
# The boss floor: after its intro panel, three thugs from both sides, two at a time, go down to
# kicks ahead and behind in turn, the brute still to come; after the taunt the next-section
# button shows, and its click leads to the section change and the boss's intro, which hides the
# HUD. The HUD is back with the brute's bar under the player's panel; kicks put the brute down,
# and the floor ends on the outro star panel. Both cinematics carry the intro tag: the floor's
# start picks the intro among the two by its name, and its end, whose tag nothing carries, the
# outro among the floor's cinematics.
load-level 0 0 2
wait 2
expect-log scene "Lighthouse_Floor3" loaded
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
wait 1
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 4
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
wait 0.5
wait-active 5 UI Root(Clone)/NextSectionButton
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 1
click UI Root(Clone)/NextSectionButton
wait-active 10 BossIntro(Clone)
wait-active 20 UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/BossHealthBar(Clone)
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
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
wait 0.5
touch down 0 580 360
wait 0.02
touch move 0 480 360
wait 0.02
touch move 0 380 360
wait 0.02
touch move 0 280 360
wait 0.02
touch up 0
wait 0.5
wait-active 20 StarPanels(Clone)/OutroPanel
click StarPanels(Clone)/OutroPanel/Button_OutroContinue
wait 3
expect-log [QS-DIAG-FIND] tag=IntroCinematic tagged=2 picked=Cinematic_Intro
expect-log [QS-DIAG-FIND] tag=OutroCinematic tagged=0 picked=Cinematic_Outro
expect-floor 0 0 2 completed
# The fourth floor, the second plain fight: two thugs, then three, two at a time, all from the
# right, beaten by right taps; the last kill ends the floor with no panel to answer.
load-level 0 0 3
wait 2
expect-log scene "Lighthouse_Floor4" loaded
wait-active 10 UI Root(Clone)
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 5
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
wait 0.45
touch down 0 900 360
wait 0.05
touch up 0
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
expect-floor 0 0 1 completed
expect-floor 0 0 2 completed
expect-floor 0 0 3 completed
quit
