# The world map straight from the main menu: the tower it opens on shows the friends panel, whose
# background loading fetches the friend list and every record; three seconds give the loopback
# service time to answer them all and the pictures time to arrive, after which the carousel beside
# the Lighthouse's first floor holds both friends.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
click Button_Map
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Lighthouse
wait 3
expect-tower-friends 2
quit
