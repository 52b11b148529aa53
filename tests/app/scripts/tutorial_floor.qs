# Boot to the title screen and play the first tutorial floor of the Lighthouse: the lone thug from
# the right comes in and, at its first attack from within punch distance, the tap lesson starts in
# slow motion; it has no time-out, so nothing moves on until the player answers it with a tap on the
# right half of the screen; meanwhile the HUD shows the right-hand tap hint. Taps on the right then
# put the thug down, and after a pause the next two come; the first within reach starts the swipe
# lesson, answered with a swipe to the right. The gun's first use then marks the nearest enemy
# until the tagging mode runs out; the profile owns the pistol, which the story plays.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Story
load-level 0 0 1
wait 2
expect-log scene "Lighthouse_Floor2" loaded
# The intro cinematic's hold ends on the intro star panel, which holds play until it is dismissed.
wait-active 20 StarPanels(Clone)/IntroPanel
click StarPanels(Clone)/IntroPanel/Button_IntroContinue
wait 12
expect-active UI Root(Clone)/HUD_Tutorial/TapHint_Right
touch down 0 1180 360
wait 0.05
touch up 0
wait 1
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
wait 12
touch down 0 500 360
wait 0.02
touch move 0 600 360
wait 0.02
touch move 0 750 360
wait 0.02
touch move 0 900 360
wait 0.02
touch up 0
wait 1
click UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun
wait 0.1
expect-active SmartBombMark(Clone)
wait 7
quit
