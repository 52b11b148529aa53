# From the title screen to the options screen, signed out: a first click on the sign-in button shows
# the legal panel, whose accept button logs in through the social network's queue, and the
# screen's machine shows the sign-out button.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click UI Root/Options/Button_Options
wait 0.3
expect-active UI Root/Options/Panel_Options/Button_SignIn
click UI Root/Options/Panel_Options/Button_SignIn
click Button_LegalAccept
wait-active 2 UI Root/Options/Panel_Options/Button_SignOut
# The background queue's install notice and profile read.
wait 0.25
quit
