# The next start on the folder whole_game.qs left, the social network's session kept on the device:
# the title plays no movie and its story panel offers none, the wallet shows what the first session
# left, the won floor stays won, and neither the story message nor the mentor's gift comes back.
# The options screen shows the player signed in from the start; the slot machine keeps its four
# attempts; the third gift, claimed, has nothing left to claim.
wait 3
expect-log scene "TitleScreen" loaded
wait 1
touch down 0 480 120
wait 0.05
touch up 0
wait 0.5
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
wait-active 1 Panel_Character
expect-text UI Root/WalletBar/Label_Coins = {370
expect-floor 0 0 0 completed
wait 1
expect-inactive Panel_IGMNode_Story
expect-inactive Panel_IGMTemplate_OK
click UI Root/Options/Button_Options
wait 0.3
expect-active UI Root/Options/Panel_Options/Button_SignOut
expect-inactive UI Root/Options/Panel_Options/Button_SignIn
click UI Root/Options/Button_Options
wait 0.3
click Button_SlotMachine
wait-active 1 Panel_SlotMachine
wait 0.1
expect-text Panel_SlotMachine/Label_SlotAttempts = 4
click Button_SlotClose
wait 1
click Button_JumpToFriends
wait-active 2 Panel_Friends
wait 3
expect-inactive Button_ClaimGift3
quit
