# Boot to the title screen and go to the main menu: a fresh profile's wallets read empty. The
# options button opens its panel once its delay has passed; the debug panel's gold button earns
# ten gold a click, which the gold wallet counts up to, and the profile keeps for the next run.
wait 3
expect-log scene "TitleScreen" loaded
load-scene MainMenu
wait 0.1
expect-log scene "MainMenu" loaded
expect-text UI Root/WalletBar/Label_Coins = {0
expect-text UI Root/WalletBar/Label_Gold = ^0
click UI Root/Options/Button_Options
wait 0.3
expect-active UI Root/Options/Panel_Options
click UI Root/Options/Panel_Options/Panel_Debug/Button_DebugEarnGold
click UI Root/Options/Panel_Options/Panel_Debug/Button_DebugEarnGold
wait 1.5
expect-text UI Root/WalletBar/Label_Gold = ^20
quit
