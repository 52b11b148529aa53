# Boot to the title screen, then stand still on the first floor of the Lighthouse until the thugs
# kill the player. Two seconds later the revive offer opens: one more life costs five gold, and a
# fresh profile holds none. Yes is short of gold, so the gold-failure panel opens and holds the
# offer; closing it brings the offer back, counting on. No then fails the floor.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
wait-active 180 UI Root(Clone)/RevivePanel
wait-active 1 UI Root(Clone)/RevivePanel/Window
expect-text UI Root(Clone)/RevivePanel/Window/Label_Price = ^5
expect-text UI Root(Clone)/RevivePanel/Window/Label_Gold = ^0
expect-text UI Root(Clone)/RevivePanel/Window/Label_Time = 10
wait 1.5
expect-text UI Root(Clone)/RevivePanel/Window/Label_Time = 9
click UI Root(Clone)/RevivePanel/Button_ReviveYes
wait-active 2 UI Root(Clone)/MenuBar(Clone)/GoldFailurePanel/Window
wait 1
click UI Root(Clone)/MenuBar(Clone)/GoldFailurePanel/Window/Button_Close
wait-active 2 UI Root(Clone)/RevivePanel/Window
expect-text UI Root(Clone)/RevivePanel/Window/Label_Time = 9
wait 1.5
expect-text UI Root(Clone)/RevivePanel/Window/Label_Time = 8
click UI Root(Clone)/RevivePanel/Button_ReviveNo
wait 5
expect-log scene "MainMenu" loaded
quit
