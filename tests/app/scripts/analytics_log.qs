# The title screen on a fresh install, with the run's analytics log: the intro movie plays and
# ends, and the run quits, which ends the analytics session and writes the log.
wait 3
expect-log scene "TitleScreen" loaded
expect-log [QS-MV] PlayMovie called
wait 1
quit
