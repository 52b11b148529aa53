# A player with 5,000 coins and 100 gold buys from the gear page: the bandana for 800 coins,
# which leaves 4,200 once the wallet has counted, and the Kevlar vest for 20 gold; then the cloth
# vest goes back on through the page's equip button (weapon entries have buttons of that name).
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToGear
wait-active 1 Panel_Gear
wait 1
click Button_Accessories
wait 1
click CAP_BANDANA
wait 2
expect-text Panel_Gear/Label_Name = Bandana
expect-text Panel_Gear/PriceDialogue/Label_CoinPrice = {800
click Button_BuyCoins
wait 1.5
expect-text UI Root/WalletBar/Label_Coins = {4,200
click Button_Clothing
wait 1
click VEST_KEVLAR
wait 2
expect-text Panel_Gear/Label_Name = Kevlar Vest
click Button_BuyGold
wait 1.5
expect-text UI Root/WalletBar/Label_Gold = ^80
click VEST_CLOTH
wait 2
click Panel_Gear/Button_Equip
wait 1
quit
