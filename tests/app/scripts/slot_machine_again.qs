# The second run on the first one's folder: the slot machine opens with the 4 attempts kept, no
# new hand-out being due.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_SlotMachine
wait-active 1 Panel_SlotMachine
wait 0.1
expect-text Panel_SlotMachine/Label_SlotAttempts = 4
quit
