# Boot to the title screen and play the first floor of the Lighthouse with the sample catalogue's
# first set of rolling challenges: "First Blood" (kill five enemies), then punches and score. The
# pause button pauses the floor and opens the pause menu, whose first line is that challenge at
# none of five; pressed again, it resumes. Kicks (swipes to the right) then
# put the first thug down: its score slides in the first challenge banner and the kill the second,
# which reads one kill of five.
wait 3
expect-log scene "TitleScreen" loaded
load-level 0 0 0
wait 2
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)
click UI Root(Clone)/Button_Pause
wait 0.5
expect-active UI Root(Clone)/Panel_Pause/Panel_Challenges
expect-text UI Root(Clone)/Panel_Pause/Panel_Challenges/Line_0/Label_Title = FIRST BLOOD
expect-text UI Root(Clone)/Panel_Pause/Panel_Challenges/Line_0/Label_Description = KILL 5 ENEMIES
expect-text UI Root(Clone)/Panel_Pause/Panel_Challenges/Line_0/ProgressBar/Label_Progress = 0/5
click UI Root(Clone)/Button_Pause
wait 0.5
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
touch down 0 700 360
wait 0.02
touch move 0 800 360
wait 0.02
touch move 0 900 360
wait 0.02
touch move 0 1000 360
wait 0.02
touch up 0
wait 0.6
wait-active 2 UI Root(Clone)/Panel_HUD_Widgets/ChallengeNotifier/Banner_1
expect-text UI Root(Clone)/Panel_HUD_Widgets/ChallengeNotifier/Banner_1/Label_Title = KILL 5 ENEMIES
expect-text UI Root(Clone)/Panel_HUD_Widgets/ChallengeNotifier/Banner_1/ProgressBar/Label_Progress = 1/5
expect-text UI Root(Clone)/Panel_HUD_Widgets/Counters/Label_EnemiesRemaining = 2
quit
