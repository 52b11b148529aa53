# On a first start's folder but for the pistol, which the profile owns: boot to the title screen,
# choose the story, which plays the profile's own weapons, and fire the pistol on the first floor
# of the Lighthouse: once the first thug has walked in from the right, the gun button
# slows the fight, taps along the fighters' line tag the thug, and the smart bomb shoots it with
# the pistol drawn in the right hand.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Story
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
wait 3
click UI Root(Clone)/Panel_HUD_Widgets/WeaponOverlays/Button_Gun
touch down 0 700 300
wait 0.02
touch up 0
wait 0.02
touch down 0 700 360
wait 0.02
touch up 0
wait 0.02
touch down 0 760 300
wait 0.02
touch up 0
wait 0.02
touch down 0 760 360
wait 0.02
touch up 0
wait 0.02
touch down 0 820 300
wait 0.02
touch up 0
wait 0.02
touch down 0 820 360
wait 0.02
touch up 0
wait 0.02
touch down 0 880 300
wait 0.02
touch up 0
wait 0.02
touch down 0 880 360
wait 0.02
touch up 0
wait 0.02
touch down 0 940 300
wait 0.02
touch up 0
wait 0.02
touch down 0 940 360
wait 0.02
touch up 0
wait 0.02
touch down 0 1000 300
wait 0.02
touch up 0
wait 0.02
touch down 0 1000 360
wait 0.02
touch up 0
wait 0.02
touch down 0 1060 300
wait 0.02
touch up 0
wait 0.02
touch down 0 1060 360
wait 0.02
touch up 0
wait 0.02
touch down 0 1120 300
wait 0.02
touch up 0
wait 0.02
touch down 0 1120 360
wait 0.02
touch up 0
wait 0.02
touch down 0 1180 300
wait 0.02
touch up 0
wait 0.02
touch down 0 1180 360
wait 0.02
touch up 0
wait 0.02
wait 0.1
expect-active IG_Pistol
quit
