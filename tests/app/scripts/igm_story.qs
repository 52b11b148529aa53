# A fresh install's main menu greets the player with the first story message; No closes it. The
# test reads the node state the run leaves: the message counted once, the legacy fold-in done.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
wait-active 2 Panel_IGMNode_Story
expect-text Panel_IGMNode_Story/Label_TITLE = Mentor
# A finger lands a moment after the panel opens, once its buttons have started.
wait 0.1
click Panel_IGMNode_Story/Button_NO
wait 0.5
expect-inactive Panel_IGMNode_Story
quit
