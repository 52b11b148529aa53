# From the title screen to the options screen, signed out: a click on the sign-in button logs in
# through the social network's queue, and the screen's machine shows the sign-out button.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click UI Root/Options/Button_Options
wait 0.3
expect-active UI Root/Options/Panel_Options/Button_SignIn
click UI Root/Options/Panel_Options/Button_SignIn
wait-active 2 UI Root/Options/Panel_Options/Button_SignOut
quit
