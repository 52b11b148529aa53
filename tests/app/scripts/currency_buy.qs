# The currency screen on a store that sells the 100-gold pack: its label reads the store's price,
# and a tap ends on the success panel with the gold it added.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToCurrency
wait 0.2
expect-text Pack_Gold100/Label_MONEY_AMOUNT = £0.79
click Pack_Gold100
wait-active 2 Panel_IAPPurchaseSuccess/Window
expect-text Panel_IAPPurchaseSuccess/Window/Label_AMOUNT = ^100
quit
