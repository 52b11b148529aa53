# The menu road by clicks: the title screen's Play opens the main menu on the character screen,
# whose Continue (a fresh profile: no stamina spent in the opening) loads the latest floor, the
# Lighthouse's first, a plain floor with no panel to dismiss; the pause menu's Quit leaves it for
# the character screen again.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
expect-active Panel_Character
click Button_Continue
wait 3
expect-log scene "LoadingMap" loaded
expect-log scene "Lighthouse" loaded
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)/Button_Pause
click Button_Pause
wait 0.3
expect-active UI Root(Clone)/Panel_Pause
click Button_Quit
wait 2
expect-log scene "MainMenu" loaded
expect-active Panel_Character
quit
