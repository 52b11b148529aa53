# The value-pack screen from the title screen, on a folder seeded with 120 gold and no coins:
# the starter pack is bought, the gold top-up once, and its second press finds the coins short.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToValuePacks
wait-active 1 ValuePackPage
wait 0.1
expect-text ValuePackPage/Pack_0/Label_PRICE = ^99
expect-text ValuePackPage/Pack_2/Label_STARS = }6
click ValuePackPage/Pack_0/AButton
wait-active 1 ValuePackPage/Pack_0/Label_PURCHASED
click ValuePackPage/Pack_1/AButton
wait 0.5
click ValuePackPage/Pack_1/AButton
wait-active 1 Panel_CoinFailure/Window
quit
