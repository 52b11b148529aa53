# On the data a won first floor left: the saved progress holds it completed and the next floor
# open, and the tower's next floor starts as its fight button would start it.
wait 3
expect-log scene "TitleScreen" loaded
expect-floor 0 0 0 completed
expect-floor 0 0 1 unlocked
load-floor Lighthouse 1
wait 2
expect-log scene "Lighthouse_Floor2" loaded
quit
