# The folder weapons_shop.qs left, started again: the weapons page opens on the shotgun, equipped,
# whose first upgrade is still for sale, and the pistol's base entry offers to equip the pistol
# still owned. Its sight is read back from the stored profile.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToWeapons
wait-active 5 Grid/Entry_4
wait 2
expect-text Grid/Entry_0/Panel_Weapon/Label_TITLE = Shotgun
expect-active Grid/Entry_0/PriceArea/Sprite_EQUIPPED
expect-active Ribbon/SHOTGUN_0/Label_EQUIPPED
expect-text Grid/Entry_1/Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN = {4,000
click Ribbon/PISTOL_0
wait 2
expect-text Grid/Entry_0/Panel_Weapon/Label_TITLE = Pistol
expect-active Grid/Entry_0/Panel_Weapon/Button_Equip
quit
