# The weapons page from the character screen, on a profile that owns the plain shotgun, equipped
# with 3 of its 5 shells. The type ribbon springs to the equipped shotgun and the grid shows its
# five items: the base entry with its name, its shells left of its clip, its model and that it is
# equipped; the first upgrade's coin price, the third's star price and the bundle's gold price.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToWeapons
wait-active 5 Grid/Entry_4
wait 0.5
expect-text Grid/Entry_0/Panel_Weapon/Label_TITLE = Shotgun
expect-text Grid/Entry_0/Panel_Weapon/Stats/4_AmmoClipBar/Label_AMOUNT = 3/5
expect-text Grid/Entry_1/Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN = {4,000
expect-text Grid/Entry_2/Panel_Weapon/StarUnlock/Label_Stars = 6
expect-text Grid/Entry_4/Panel_Weapon/Button_Purchase_Gold/WEAPON_PRICE_GOLD = ^150
expect-active Grid/Entry_0/PriceArea/Sprite_EQUIPPED
expect-active Grid/Entry_0/Panel_Weapon/FE_Shotgun
expect-active Grid/Entry_0/Panel_Weapon/Button_Customise
