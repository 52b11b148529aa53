# Boot to the title screen and play the first tutorial floor of the Lighthouse: the first thug's
# walk-in from the right starts the tap lesson in slow motion, which has no time-out, so nothing
# moves on until the player answers it with a tap on the right half of the screen; meanwhile the
# HUD shows the right-hand tap hint.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 1
wait 2
expect-log scene "Lighthouse_Floor2" loaded
wait 6
expect-active HUD_Tutorial/TapHint_Right
touch down 0 1180 360
wait 0.05
touch up 0
wait 1
quit
