# The next start on the folder igm_messages.qs left: the gear page opens and the welcome, already
# shown, stays away; the saved text is left as it was.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToGear
wait-active 1 Panel_Gear
wait 1
quit
