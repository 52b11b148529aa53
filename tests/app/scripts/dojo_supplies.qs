# A player with 2,000 coins and full stamina trains attack once in the dojo and buys a small medkit
# on the supplies page. The first attack part costs 500 and the next 800; the wallet reads 1,500
# once it has counted, and 1,200 after the medkit. The stamina refill is sold out at full stamina.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToDojo
wait 0.5
expect-text Panel_Dojo/Group_Attack/Label_Price = {500
click Button_BuyAttack
wait 0.5
expect-text Panel_Dojo/Group_Attack/Label_Price = {800
wait 1.5
expect-text UI Root/WalletBar/Label_Coins = {1,500
click Button_JumpToSupplies
wait 0.5
click Panel_Supplies/ItemsPanel/Grid/SUP_HEALTH_S/Button_Purchase_Coin
wait 2
expect-text UI Root/WalletBar/Label_Coins = {1,200
expect-active Panel_Supplies/ItemsPanel/Grid/SUP_STAMINA_3/Sprite_SOLDOUT
quit
