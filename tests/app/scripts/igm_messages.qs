# A fresh install opens the gear page: the mentor's welcome shows there once, and its OK brings on
# the follow-up it chains to. The messages' saved text, checked by the test, remembers the welcome.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_JumpToGear
wait-active 1 Panel_Gear
wait-active 1 Panel_IGMTemplate_OK
expect-text Panel_IGMTemplate_OK/Label_MESSAGE = This is where you kit yourself out.
# A finger lands a moment after the panel opens, once its button has started.
wait 0.1
click Panel_IGMTemplate_OK/Button_OK
wait 0.5
wait-active 1 Panel_IGMTemplate_OK
expect-text Panel_IGMTemplate_OK/Label_MESSAGE = Vests soak up hits, caps and tattoos show who you are.
wait 0.1
click Panel_IGMTemplate_OK/Button_OK
wait 0.5
quit
