# Boot to the title screen, then play the endless run for three waves and quit. Under this seed the
# taps, every half second to the right of the player, win the first wave, a lone thug, by 7.3 s;
# the next-section button shows a second and a half later and is clicked. The second wave, two
# thugs, is a type-A vending wave won by 20.3 s: four seconds on the nearest machine lights, and
# half a second later, its light up, it shows its offer; the button follows and is clicked. The
# third wave is won by 37.1 s, and the quit button ends the run.
wait 3
expect-log scene "TitleScreen" loaded
load-endless
wait 2
expect-log scene "Endless_Floor" loaded
expect-log [QS-DIAG-FLOW] StartLevelFlowSystem params=Endless_Floor flows=1 | FlowEndlessRunnerParameters
expect-log scene "Scenery_Docks" loaded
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
wait 0.95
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
wait 4.75
expect-active Offer
wait 1.3
click UI Root(Clone)/NextSectionButton
wait 0.2
touch down 0 900 360
wait 0.05
touch up 0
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
wait 1.05
click Button_Quit
wait 1.5
quit
