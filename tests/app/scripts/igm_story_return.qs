# The next start on the folder igm_story.qs left: the character screen opens and the story message,
# already seen, stays away.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
wait-active 1 Panel_Character
wait 1
expect-inactive Panel_IGMNode_Story
quit
