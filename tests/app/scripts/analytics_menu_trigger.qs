# The title screen on a fresh install, with the run's analytics log: Play opens the main menu,
# and a click on the character screen's hidden jump button, which carries the home screen's
# analytics trigger, reports the screen; the quit writes the log.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToCharacter
wait 0.5
quit
