# The world map from the main menu by clicks. A fresh profile holds no open floor until one has
# been the latest played, so the character screen's Continue opens the Lighthouse's first floor
# and the pause menu quits it. The map then opens on that floor; holding the up button steps to the second, whose fight button loads nothing while
# it is locked; the Warehouse shows its own first floor, and the endless tower does not answer
# before the first twenty minutes are played. The Lighthouse's first floor is fought from the map
# and quit from the pause menu; the map opens on it again, and its back button goes to the
# character screen.
wait 3
expect-log scene "TitleScreen" loaded
click Button_Play
wait 1
expect-log scene "MainMenu" loaded
expect-active Panel_Character
click Button_Continue
wait 3
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)/Button_Pause
click Button_Pause
wait 0.3
click Button_Quit
wait 2
expect-active Panel_Character
click Button_Map
wait 1.5
expect-log scene "MapScreen" loaded
expect-text Label_TowerName = Lighthouse
expect-text Label_Floor = Floor:1
expect-text Label_Bounty = {100
press Button_ScrollUp
wait 0.2
release Button_ScrollUp
expect-text Label_Floor = Floor:2
click Button_Fight
wait 1
expect-active Panel_Tower
press Button_ScrollDown
wait 0.2
release Button_ScrollDown
expect-text Label_Floor = Floor:1
click Tower_Warehouse
expect-text Label_TowerName = Warehouse
expect-text Label_Floor = Floor:1
click Tower_Endless
expect-text Label_TowerName = Warehouse
click Tower_Lighthouse
expect-text Label_TowerName = Lighthouse
click Button_Fight
wait 3
expect-log scene "LoadingMap" loaded
expect-log scene "Lighthouse" loaded
expect-log scene "Lighthouse_Floor1" loaded
wait-active 10 UI Root(Clone)/Button_Pause
click Button_Pause
wait 0.3
expect-active UI Root(Clone)/Panel_Pause
click Button_Quit
wait 2
expect-log scene "MainMenu" loaded
expect-active Panel_Character
click Button_Map
wait 1.5
expect-text Label_TowerName = Lighthouse
expect-text Label_Floor = Floor:1
click Button_Back
wait 2
expect-active Panel_Character
quit
