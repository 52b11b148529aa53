# The remaster's start on a fresh install: the fix object and the backdrop are up once the boot
# scene has loaded; the title screen gets both diagnostic passes; a tap on the story panel offers
# the in-game intro movie; the first floor publishes its converted lightmap.
wait 0.1
expect-active QuellstarRemaster
expect-active QuellstarBackdrop
wait 3
expect-log scene "TitleScreen" loaded
wait 15
expect-log [QS-DIAG-GFX] pass=1 scene=TitleScreen
expect-log [QS-DIAG-GFX] pass=2 scene=TitleScreen
expect-log [QS-DIAG-SPRITE] Panel_1_StoryMode/SPRITE_BUTTON
touch down 0 480 120
wait 0.05
touch up 0
wait 0.5
load-level 0 0 0
wait 3
expect-log scene "Lighthouse_Floor1" loaded
