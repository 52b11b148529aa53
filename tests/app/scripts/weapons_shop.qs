# The weapons page bought through by clicks, on a profile with 3,000 coins, 10 gold and no weapon.
# The type ribbon centres the catalogue's first type, the pistol, whose base entry is free: bought,
# it is equipped, on its entry and on its ribbon cell. The customiser opens on the owned pistol;
# its attachments tab shows the laser sight for 500 coins or 5 gold with its fire power, and the
# sight bought with coins is ticked. Closed again, a tap on the shotgun's cell brings its items,
# whose base entry costs 2,500 coins: bought, it is equipped in its turn, which leaves no coins for
# the first upgrade's 4,000, so its coin button opens the coin failure panel.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToWeapons
wait-active 5 Grid/Entry_0
wait 2
expect-text Grid/Entry_0/Panel_Weapon/Label_TITLE = Pistol
expect-text Grid/Entry_0/Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN = Free
click Grid/Entry_0/Panel_Weapon/Button_Purchase_Coin
wait 1
expect-active Grid/Entry_0/PriceArea/Sprite_EQUIPPED
expect-active Ribbon/PISTOL_0/Label_EQUIPPED
click Grid/Entry_0/Panel_Weapon/Button_Customise
wait 0.5
click Panel_Customiser/Button_Tab_Attachments
wait 0.5
click AttachmentsPage/RibbonPanel/Ribbon/PISTOL_SIGHT
wait 0.5
expect-text InteractionPanel/FORSALE/Button_Purchase_Coin/WEAPON_PRICE_COIN = {500
expect-text InteractionPanel/FORSALE/Button_Purchase_Gold/WEAPON_PRICE_GOLD = ^5
expect-text InformationPanel/Stats/2_DamageBar/Label_DAMAGE_MODIFIER = +2
click InteractionPanel/FORSALE/Button_Purchase_Coin
wait 1
expect-active AttachmentsPage/RibbonPanel/Ribbon/PISTOL_SIGHT/Sprite_TICK
click Panel_Customiser/Button_Close
wait 0.5
click Ribbon/SHOTGUN_0
wait 2
expect-text Grid/Entry_0/Panel_Weapon/Label_TITLE = Shotgun
expect-text Grid/Entry_0/Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN = {2,500
click Grid/Entry_0/Panel_Weapon/Button_Purchase_Coin
wait 1
expect-active Grid/Entry_0/PriceArea/Sprite_EQUIPPED
expect-active Ribbon/SHOTGUN_0/Label_EQUIPPED
expect-text Grid/Entry_1/Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN = {4,000
click Grid/Entry_1/Panel_Weapon/Button_Purchase_Coin
wait 1
expect-active Panel_CoinFailure/Window
quit
