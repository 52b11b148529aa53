# The weapons page from the character screen. The story's fixed player carries the pistol at its
# first level, whatever the profile owns, so the page opens on the pistol: its base entry shows the
# pistol's name, its full clip, its model and that it is equipped, and no price.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToWeapons
wait-active 5 Grid/Entry_0
wait 0.5
expect-text Grid/Entry_0/Panel_Weapon/Label_TITLE = Pistol
expect-text Grid/Entry_0/Panel_Weapon/Stats/4_AmmoClipBar/Label_AMOUNT = 6/6
expect-active Grid/Entry_0/PriceArea/Sprite_EQUIPPED
expect-active Grid/Entry_0/Panel_Weapon/FE_Pistol
expect-active Grid/Entry_0/Panel_Weapon/Button_Customise
