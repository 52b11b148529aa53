# An older build's saved health on the title screen, then the first floor's player: the saved
# maximum below the starting health is repaired and saved before the floor, which the player starts
# at the repaired health times the profile's multiplier.
wait 3
expect-log scene "TitleScreen" loaded
wait 1
expect-log [QS-HP] repairing saved health 80/80 -> 100
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)
wait 0.5
expect-log [QS-HP] player spawned scene=Lighthouse_Floor1
quit
