# The friends screen from the main menu: its gift panel asks the player database for the player's
# own record, which holds the third gift, shows that gift's claim button, and a click claims it
# (a moment after it appears: a button that has not started yet forgets a press).
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToFriends
wait-active 2 Panel_Friends
wait-active 5 Button_ClaimGift3
wait 0.2
click Button_ClaimGift3
wait 5
expect-log Collected gift: 2
quit
