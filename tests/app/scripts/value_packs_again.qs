# A second run on the folder the value-pack run left: the starter pack stays sold.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToValuePacks
wait-active 1 ValuePackPage
wait 0.1
expect-text ValuePackPage/Pack_1/Label_PRICE = {1,500
quit
