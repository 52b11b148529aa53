# The second run on the first one's folder: the music checkbox comes up showing the switch off,
# so the same click switches the music back on.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click UI Root/Options/Button_Options
wait 0.3
expect-active UI Root/Options/Panel_Options
click UI Root/Options/Panel_Options/Toggle_Music
wait 0.1
quit
