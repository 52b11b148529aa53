# The second run on the first one's folder: the main menu's gold wallet reads the kept gold at once.
wait 3
expect-log scene "TitleScreen" loaded
load-scene MainMenu
wait 0.1
expect-log scene "MainMenu" loaded
expect-text UI Root/WalletBar/Label_Gold = ^20
quit
