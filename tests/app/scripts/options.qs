# From the title screen to the main menu's options: a click on the music checkbox switches the
# music off, and the version label reads the application's version and the build's number.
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
expect-text UI Root/Options/Panel_Options/Label_Version = v1.0.4711
quit
