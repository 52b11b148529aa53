# A player with 100 gold who owns the tiger tattoo buys the tattoo shop's attack perk into the
# tattoo's first slot from the gear page's tattoo strip. It costs 6 gold, leaving 94 once the
# wallet has counted. The stamina page's ten-stamina refill, pressed at full stamina, charges
# nothing.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToTattoos
wait 0.5
click TATTOO_TIGER
wait 1
expect-text Panel_Gear/Strip_Tattoos/Panel_TattooPerks/TattooPerks/TattooPerk_Attack/Label_PRICE = ^6
click Button_Slot1
wait 0.5
click Button_BuyAttackPerk
wait 1.5
expect-text UI Root/WalletBar/Label_Gold = ^94
click Button_JumpToStamina
wait 0.5
click Button_TenStamina
wait 1.5
expect-text UI Root/WalletBar/Label_Gold = ^94
quit
