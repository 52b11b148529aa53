# A player with 1,000 coins, 50 gold and the pistol buys perks from the character screen. The
# endless perks screen prices the cash boost at 4 gold; buying it leaves 46 once the wallet has
# counted. The one-shot panel's extra-targets perk is bought with coins, and its slot then shows
# it held.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_EndlessPerks
wait 0.5
expect-text Panel_EndlessPerks/Perk_Cash/Label_PRICE = ^4
click Panel_EndlessPerks/Perk_Cash/Button_Buy
wait 1.5
expect-text UI Root/WalletBar/Label_Gold = ^46
click Button_PerksConfirm
wait 0.5
click Button_OneShotPerks
wait 0.5
click Panel_OneShotPerks/Panel_PERK_1/Button_Equip
wait 0.5
expect-text Panel_OneShotPerks/Panel_PERK_1/Button_Equipped/Label_EQUIPPED = Equipped
quit
