# The currency screen on a store that lists nothing: the 100-gold pack shows its tier price, and
# a tap on it ends on the purchase-failure panel with no gold credited.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToCurrency
wait 0.2
expect-active CurrencyPage
expect-text Pack_Gold100/Label_MONEY_AMOUNT = £0.69
click Pack_Gold100
wait-active 2 Panel_IAPPurchaseFailure/Window
quit
