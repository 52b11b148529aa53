# Boot to the title screen, then play the endless run until the player is killed. Under this seed
# the taps, every half second to the right of the player, win the first wave, a lone thug, by
# 7.3 s; the next-section button shows a second and a half later and is clicked. The second wave,
# two thugs, is a type-A vending wave won by 20.3 s: four seconds on the nearest machine lights,
# and half a second later, its light up, it shows its offer. A tap on the machine, at the left of
# the screen, opens the perks panel, whose confirm button closes it; the button follows and is
# clicked.
# The third wave is won by 37.1 s. The wave title announces the second and third waves when the
# HUD shows again after the street's cinematic; the first wave follows no cinematic and has none.
# The run has no clock: the HUD's time read-out stays empty.
# After the next-section button the player stands still until the fourth wave kills it: two
# seconds later the revive offer opens at five gold, which a fresh profile lacks. No is clicked
# with nine seconds left, so the run ends by the decline (the offer's own time-out would take
# eight seconds more) and the endless report sends the menu to its arcade screen, whose endless
# results show the wave reached, the fourth, and end on their done panel once the bags are paid.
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
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_Wave/Title = 2
expect-text UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/Timer/Label_Time =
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
touch down 0 80 300
wait 0.05
touch up 0
wait-active 1 UI Root(Clone)/Panel_EndlessPerks
click UI Root(Clone)/Panel_EndlessPerks/Button_PerksConfirm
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
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_Wave/Title = 3
expect-text UI Root(Clone)/Panel_HUD_Widgets/Panel_HUD_PlayerInformation/Timer/Label_Time =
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
click UI Root(Clone)/NextSectionButton
wait-active 60 UI Root(Clone)/RevivePanel
wait-active 1 UI Root(Clone)/RevivePanel/Window
expect-text UI Root(Clone)/RevivePanel/Window/Label_Price = ^5
expect-text UI Root(Clone)/RevivePanel/Window/Label_Gold = ^0
expect-text UI Root(Clone)/RevivePanel/Window/Label_Time = 10
wait 1.5
expect-text UI Root(Clone)/RevivePanel/Window/Label_Time = 9
click UI Root(Clone)/RevivePanel/Button_ReviveNo
wait 4
expect-log scene "ArcadeMode" loaded
wait-active 10 UI Root/Panel_EndlessComplete
expect-text UI Root/Panel_EndlessComplete/Label_Wave = 4
wait-active 10 UI Root/Panel_EndlessComplete/Panel_EndlessRewardsDone
quit
