# The slot machine from the title screen: Play opens the character screen, whose slot machine
# button opens the machine with the first hand-out of 5 attempts; a touch pulled down the handle
# spins the reels, and once they stop the result shows with 4 attempts left. The close button
# then shuts the machine.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_SlotMachine
wait-active 1 Panel_SlotMachine
wait 0.1
expect-text Panel_SlotMachine/Label_SlotAttempts = 5
touch down 0 856 446
wait 0.05
touch move 0 856 274
wait 0.05
touch up 0
wait-active 10 Panel_SlotMachine/Panel_SlotResult
expect-text Panel_SlotMachine/Label_SlotAttempts = 4
click Button_SlotClose
wait 0.5
quit
