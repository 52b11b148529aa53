# Boot to the title screen, then play the boss floor of the Lighthouse: the floor's flow finds its
# intro cinematic, starts it, and the cinematic starts playing the frame after.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 2
wait 2
expect-log scene "Lighthouse_Floor3" loaded
expect-log [QS-DIAG-FIND] tag=IntroCinematic
expect-log [QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for
expect-log [QS-DIAG-CIN] PlayCinematicShot.Start on
quit
